/*
 * Reads one exam's question file into QuestionRecords, checking each entry's keys, texts, exhibit
 * picture and answers, and records every problem with its line. readQuestionList passes each entry
 * through readQuestion and checks that IDs are unique and ascending. It also collects each
 * question's topic and the line to blame for it. read() keeps the questions only when the whole
 * file had no problem, so callers never see a partly valid exam. topicProblems() later checks the
 * stored topics against the declared ones, which this file alone cannot know.
 */
#include "QuestionSource.h"

#include "SourceFile.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>

namespace {

const QString ExhibitSuffix = QStringLiteral("png");

// Reads one question entry; false when it had a problem (already recorded in `file`).
// The ID is set as soon as it is known, so the caller can check the order even of a broken entry.
bool readQuestion(SourceFile &file, const QDir &sources, const YAML::Node &node, int place,
                  QuestionRecord *record, YAML::Mark *idMark, QString *topic, YAML::Mark *topicMark)
{
    const QString where = QStringLiteral("question %1").arg(place);
    const std::optional<SourceFields> fields = file.fields(
        node,
        {QStringLiteral("id"), QStringLiteral("topic"), QStringLiteral("question"), QStringLiteral("exhibit"),
         QStringLiteral("answers"), QStringLiteral("explanation")},
        where);
    if (!fields)
        return false;
    bool ok = true;

    // An ID below 1 is reported and dropped, so record->id and idMark are not set from it.
    std::optional<qint64> id = file.number(*fields, QStringLiteral("id"), node, where);
    if (id && *id < 1) {
        file.addProblem(fields->value(QStringLiteral("id")).key.Mark(),
                        QStringLiteral("%1: id must be 1 or more").arg(where));
        id.reset();
    }
    if (id) {
        record->id = *id;
        *idMark = fields->value(QStringLiteral("id")).key.Mark();
    }
    ok = ok && id.has_value();
    // Later messages name the question by ID when known, else by its place, e.g. "question 3".
    const QString what = id ? QStringLiteral("question ID %1").arg(*id) : where;

    // topic is optional here; whether a question must have one is decided later by
    // topicProblems().
    if (fields->contains(QStringLiteral("topic"))) {
        const std::optional<QString> named = file.text(*fields, QStringLiteral("topic"), node, what);
        ok = ok && named;
        *topic = named.value_or(QString());
        *topicMark = fields->value(QStringLiteral("topic")).key.Mark();
    }

    const std::optional<QString> question = file.text(*fields, QStringLiteral("question"), node, what);
    const std::optional<QString> explanation = file.text(*fields, QStringLiteral("explanation"), node, what);
    // Failures accumulate in ok instead of returning early, so one entry reports all its problems
    // at once.
    ok = ok && question && explanation;

    if (fields->contains(QStringLiteral("exhibit"))) {
        const std::optional<QString> exhibit = file.text(*fields, QStringLiteral("exhibit"), node, what);
        const YAML::Mark mark = fields->value(QStringLiteral("exhibit")).key.Mark();
        // The checks run from cheap to costly and stop at the first failure: path shape, suffix,
        // existence, then a full decode.
        if (!exhibit) {
            ok = false;
        } else if (QDir::isAbsolutePath(*exhibit) || QDir::cleanPath(*exhibit).startsWith(QStringLiteral(".."))) {
            // The program finds the picture relative to its own folder, so it must live under the sources.
            file.addProblem(mark, QStringLiteral("%1: exhibit %2 must be a path inside %3")
                                      .arg(what, *exhibit, QDir::toNativeSeparators(sources.path())));
            ok = false;
        } else if (QFileInfo(*exhibit).suffix().compare(ExhibitSuffix, Qt::CaseInsensitive) != 0) {
            // Only PNG pictures are shipped beside the bank.
            file.addProblem(mark, QStringLiteral("%1: exhibit %2 is not a .png picture").arg(what, *exhibit));
            ok = false;
        } else if (!QFileInfo(sources.filePath(*exhibit)).isFile()) {
            file.addProblem(mark, QStringLiteral("%1: exhibit %2 does not exist under %3")
                                      .arg(what, *exhibit, QDir::toNativeSeparators(sources.path())));
            ok = false;
        } else if (QImageReader reader(sources.filePath(*exhibit)); reader.read().isNull()) {
            file.addProblem(mark, QStringLiteral("%1: exhibit %2 cannot be read as a picture: %3")
                                      .arg(what, *exhibit, reader.errorString()));
            ok = false;
        } else {
            record->diagram1 = *exhibit;
        }
    }

    const auto answers = fields->constFind(QStringLiteral("answers"));
    if (answers == fields->cend()) {
        file.addProblem(node.Mark(), QStringLiteral("%1: answers is missing").arg(what));
        return false;
    }
    const YAML::Node list = answers->value;
    // The count must match the size of record->answers; a value that is not a list is shown as 0
    // found.
    if (!list.IsSequence() || list.size() != record->answers.size()) {
        file.addProblem(answers->key.Mark(),
                        QStringLiteral("%1: needs exactly %2 answers, found %3")
                            .arg(what)
                            .arg(record->answers.size())
                            .arg(list.IsSequence() ? int(list.size()) : 0));
        return false;
    }
    bool anyCorrect = false;
    bool unclearMark = false;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const QString answerWhat = QStringLiteral("%1, answer %2").arg(what).arg(k + 1);
        const YAML::Node entry = list[k];
        const std::optional<SourceFields> answerFields =
            file.fields(entry, {QStringLiteral("text"), QStringLiteral("correct")}, answerWhat);
        if (!answerFields) {
            ok = false;
            continue;
        }
        const std::optional<QString> text = file.text(*answerFields, QStringLiteral("text"), entry, answerWhat);
        ok = ok && text;
        if (text)
            record->answers[k] = *text;
        const auto correct = answerFields->constFind(QStringLiteral("correct"));
        if (correct != answerFields->cend()) {
            bool mark = false;
            // A value that is not a boolean, such as correct: maybe, is reported and taken as
            // false, and unclearMark then holds back the "no answer is marked correct" message,
            // which would only repeat the cause.
            if (!correct->value.IsScalar() || !YAML::convert<bool>::decode(correct->value, mark)) {
                file.addProblem(correct->key.Mark(), QStringLiteral("%1: correct must be true or false").arg(answerWhat));
                ok = false;
                unclearMark = true;
            }
            record->marks[k] = mark;
            anyCorrect = anyCorrect || mark;
        }
    }
    if (!anyCorrect && !unclearMark) {
        file.addProblem(answers->key.Mark(), QStringLiteral("%1: no answer is marked correct").arg(what));
        ok = false;
    }
    // question and explanation are copied only now, since ok guarantees both optionals hold
    // values.
    if (!ok)
        return false;
    record->question = *question;
    record->explanation = *explanation;
    return true;
}

// Reads every entry and checks that the IDs are unique and ascending.
void readQuestionList(SourceFile &file, const QDir &sources, const YAML::Node &list, QVector<QuestionRecord> *questions,
                      QHash<qint64, QString> *topics, QHash<qint64, int> *lines)
{
    QHash<qint64, int> lineOfId;
    // previousId is the highest ID so far, so after 1, 5, 3, 4 both 3 and 4 are reported as
    // following ID 5.
    qint64 previousId = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        QuestionRecord record;
        YAML::Mark idMark = YAML::Mark::null_mark();
        QString topic;
        YAML::Mark topicMark = YAML::Mark::null_mark();
        const bool complete = readQuestion(file, sources, list[i], int(i) + 1, &record, &idMark, &topic, &topicMark);
        // An entry whose ID was read takes part in the duplicate and order checks even when it had
        // other problems.
        if (record.id > 0) {
            if (const auto first = lineOfId.constFind(record.id); first != lineOfId.cend()) {
                // A duplicate cannot exceed previousId, since its first use already raised it, so
                // the order check is not disturbed.
                file.addProblem(idMark, QStringLiteral("duplicate ID %1 (first used on line %2)").arg(record.id).arg(*first));
            } else {
                if (record.id < previousId)
                    file.addProblem(idMark, QStringLiteral("ID %1 is not ascending: it follows ID %2")
                                                .arg(record.id).arg(previousId));
                // Stored 1-based, matching the line numbers SourceFile reports.
                lineOfId.insert(record.id, idMark.line + 1);
            }
            previousId = std::max(previousId, record.id);
        }
        if (complete) {
            questions->append(record);
            if (!topic.isEmpty())
                topics->insert(record.id, topic);
            // The line kept is the topic's when one is named, otherwise the ID's, so
            // topicProblems() points where the fix belongs.
            lines->insert(record.id, (topic.isEmpty() ? idMark : topicMark).line + 1);
        }
    }
}

} // namespace

QuestionSource::QuestionSource(const QString &sourcesDir, int exam, int requiredQuestions)
    : m_sources(sourcesDir), m_exam(exam), m_requiredQuestions(requiredQuestions)
{
}

QString QuestionSource::fileName(int exam)
{
    return QStringLiteral("exam%1.yaml").arg(exam);
}

QString QuestionSource::filePath() const
{
    return m_sources.filePath(fileName(m_exam));
}

bool QuestionSource::read()
{
    m_questions.clear();
    m_topics.clear();
    m_lines.clear();
    SourceFile file(filePath());
    if (file.load()) {
        const YAML::Node &root = file.root();
        const std::optional<SourceFields> fields =
            file.fields(root, {QStringLiteral("exam"), QStringLiteral("questions")}, QStringLiteral("the file"));
        if (fields) {
            const std::optional<qint64> exam = file.number(*fields, QStringLiteral("exam"), root, QStringLiteral("the file"));
            // For example, exam: 2 inside exam3.yaml is reported, and the questions are still
            // read.
            if (exam && *exam != m_exam)
                file.addProblem(fields->value(QStringLiteral("exam")).value.Mark(),
                                QStringLiteral("exam is %1, but %2 must hold exam %3").arg(*exam).arg(fileName(m_exam)).arg(m_exam));

            const auto questions = fields->constFind(QStringLiteral("questions"));
            if (questions == fields->cend()) {
                file.addProblem(root.Mark(), QStringLiteral("the file: questions is missing"));
            } else if (!questions->value.IsSequence()) {
                file.addProblem(questions->key.Mark(), QStringLiteral("questions must be a list of questions"));
            } else {
                const YAML::Node list = questions->value;
                readQuestionList(file, m_sources, list, &m_questions, &m_topics, &m_lines);
                // The count covers every entry, broken ones included, so it reports only missing
                // or extra entries, never invalid ones.
                if (list.size() != std::size_t(m_requiredQuestions))
                    file.addProblem(questions->key.Mark(), QStringLiteral("exam %1 holds %2 questions; it needs %3")
                                                               .arg(m_exam).arg(list.size()).arg(m_requiredQuestions));
            }
        }
    }
    m_problems = file.problems();
    // Any problem empties the questions and topics, so callers only ever get a fully valid exam.
    if (!m_problems.isEmpty()) {
        m_questions.clear();
        m_topics.clear();
    }
    return m_problems.isEmpty();
}

QList<SourceProblem> QuestionSource::topicProblems(bool declared, const QSet<QString> &known) const
{
    QList<SourceProblem> problems;
    const QString file = filePath();
    for (const QuestionRecord &question : m_questions) {
        const QString topic = m_topics.value(question.id);
        const int line = m_lines.value(question.id);
        // Cases in order: a topic named when none are declared, no topic when some are, and a
        // topic outside `known`; a question with a known topic, or with neither, adds nothing.
        if (!declared && !topic.isEmpty())
            problems.append({file, line, QStringLiteral("question ID %1: topic \"%2\" is named, but %3 declares no topics")
                                             .arg(question.id).arg(topic, QStringLiteral("test-information.yaml"))});
        else if (declared && topic.isEmpty())
            problems.append({file, line, QStringLiteral("question ID %1: topic is missing").arg(question.id)});
        else if (declared && !known.contains(topic))
            problems.append({file, line, QStringLiteral("question ID %1: topic \"%2\" is not one of the topics in %3")
                                             .arg(question.id).arg(topic, QStringLiteral("test-information.yaml"))});
    }
    return problems;
}
