// Where a question's picture may lie, decided on names alone, before any picture is read.
#include "bank/ExhibitLocation.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Runs ExhibitLocation::resolve on diagram names against one bank folder, which is built once for
// all rows.
class TestExhibitLocation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void resolve_data();
    void resolve();

private:
    // Holds the whole tree for the run and is removed with it when the test object is destroyed.
    QTemporaryDir m_root;
    QString m_bank;
};

using Problem = ExhibitLocation::Problem;
Q_DECLARE_METATYPE(Problem)

namespace {

// A failing QVERIFY here returns only from this helper. The failure is still recorded, and
// initTestCase goes on.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
}

} // namespace

// root/bank holds the bank's pictures; root/outside.png and root/bank-other/p.png lie beside it.
void TestExhibitLocation::initTestCase()
{
    QVERIFY(m_root.isValid());
    QDir root(m_root.path());
    QVERIFY(root.mkpath(QStringLiteral("bank/exam1")));
    QVERIFY(root.mkpath(QStringLiteral("bank-other")));
    m_bank = root.filePath(QStringLiteral("bank"));
    touch(m_bank + QStringLiteral("/top.png"));
    touch(m_bank + QStringLiteral("/exam1/q04.png"));
    touch(root.filePath(QStringLiteral("outside.png")));
    touch(root.filePath(QStringLiteral("bank-other/p.png")));
    // File links for the link rows: the first leaves the bank and the second stays inside it. The
    // third links a folder to the sibling folder.
    QVERIFY(QFile::link(root.filePath(QStringLiteral("outside.png")), m_bank + QStringLiteral("/out-link.png")));
    QVERIFY(QFile::link(m_bank + QStringLiteral("/top.png"), m_bank + QStringLiteral("/in-link.png")));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("bank-other")), m_bank + QStringLiteral("/other")));
}

void TestExhibitLocation::resolve_data()
{
    QTest::addColumn<QString>("diagram");
    QTest::addColumn<Problem>("problem");
    QTest::addColumn<QString>("found"); // relative to the bank's folder

    QTest::newRow("in the folder") << "top.png" << Problem::None << "top.png";
    QTest::newRow("in a subfolder") << "exam1/q04.png" << Problem::None << "exam1/q04.png";
    QTest::newRow("down and back up") << "exam1/../top.png" << Problem::None << "top.png";
    QTest::newRow("a link that stays inside") << "in-link.png" << Problem::None << "top.png";
    QTest::newRow("missing") << "exam1/none.png" << Problem::Missing << "";
    // A missing file above the folder is reported as outside, not missing, so the place is judged
    // before whether the file exists.
    QTest::newRow("missing outside is outside") << "../none.png" << Problem::OutsideFolder << "";
    QTest::newRow("up and out") << "../outside.png" << Problem::OutsideFolder << "";
    // A sibling whose name starts with the bank folder's name is still outside it.
    QTest::newRow("sibling with the same prefix") << "../bank-other/p.png" << Problem::OutsideFolder << "";
    QTest::newRow("a link to a file outside") << "out-link.png" << Problem::OutsideFolder << "";
    QTest::newRow("through a linked folder") << "other/p.png" << Problem::OutsideFolder << "";
    QTest::newRow("absolute") << "/etc/passwd" << Problem::Absolute << "";
    // Drive-letter and network-share forms count as absolute here, whatever the platform.
    QTest::newRow("drive letter") << "C:\\exhibits\\q04.png" << Problem::Absolute << "";
    QTest::newRow("network share") << "\\\\server\\share\\q04.png" << Problem::Absolute << "";
}

void TestExhibitLocation::resolve()
{
    QFETCH(QString, diagram);
    QFETCH(Problem, problem);
    QFETCH(QString, found);

    // Starting at None means a row passes only when resolve reports the row's own problem.
    Problem seen = Problem::None;
    QString reason;
    const std::optional<QString> path = ExhibitLocation::resolve(diagram, QDir(m_bank), &seen, &reason);
    QCOMPARE(seen, problem);
    QCOMPARE(path.has_value(), problem == Problem::None);
    if (path) {
        // A found path is the bank folder's canonical path joined with the row's name, with links
        // and .. resolved. For example, in-link.png gives <bank>/top.png.
        QCOMPARE(*path, QDir(m_bank).canonicalPath() + u'/' + found);
        QVERIFY(reason.isEmpty());
    } else {
        // Every refusal must come with a reason to show.
        QVERIFY(!reason.isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestExhibitLocation)
#include "tst_exhibitlocation.moc"
