/*
 * Builds the splash: a fixed frameless window of read-only fields that a RecordView fills from the
 * bank's test information table, with Next and a clickable frame. load writes the version line and
 * opens the table; when that fails, the fields are emptied and the reason is told to the
 * candidate. Next shows the instructions and then hides the splash; a click on the frame or any
 * plain typed key unloads it instead. unloading drops the pointers into the window being
 * discarded, and a later buildWindow sets them again.
 */
#include "app/shell/SplashScreen.h"

#include "app/screenkit/AppVersion.h"
#include "app/widgets/ClickableFrame.h"
#include "app/widgets/Look.h"
#include "app/screenkit/ScreenRegistry.h"
#include "app/screenkit/UserPrompts.h"

#include "bank/BankSchema.h"
#include "bank/RecordView.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Left edge and width in twips for every field column.
constexpr int FieldLeft = 2520;
constexpr int FieldWidth = 4815;

QLabel *rowLabel(QWidget *parent, const QString &text, int top)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Look::sansSerif(9.75, true));
    label->setWordWrap(true);
    label->setGeometry(Look::twips(120, top, 2340, 450));
    return label;
}

// Only the question count passes a narrower width.
QLineEdit *lineField(QWidget *parent, const char *name, int top, int width = FieldWidth)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setReadOnly(true);
    field->setGeometry(Look::twips(FieldLeft, top, width, 315));
    return field;
}

QPlainTextEdit *textField(QWidget *parent, const char *name, int top)
{
    auto *field = new QPlainTextEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setReadOnly(true);
    // Always on, so the scroll bar's space is kept whether or not the text overflows.
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    field->setGeometry(Look::twips(FieldLeft, top, FieldWidth, 855));
    return field;
}

} // namespace

SplashScreen::SplashScreen(ScreenContext &context)
    : Screen(ScreenNames::Splash, context)
{
}

QWidget *SplashScreen::buildWindow()
{
    // A frameless tool window has no border of its own; the outline below draws it.
    auto *window = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window->setWindowTitle(AppVersion::title());
    window->setFixedSize(Look::pixels(7500), Look::pixels(6960));
    window->move(Look::pixels(2400), Look::pixels(1440));
    auto *outline = new QFrame(window);
    outline->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Covers the whole window, whose size was fixed just above.
    outline->setGeometry(window->rect());

    auto *frame = new ClickableFrame(window);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setGeometry(Look::twips(120, 60, 7260, 2640));
    // A click anywhere on the frame unloads the splash, as a plain key does.
    connect(frame, &ClickableFrame::clicked, this, &SplashScreen::close);

    auto *logo = new QLabel(frame);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setPixmap(QPixmap(QStringLiteral(":/images/logo.png")));
    logo->setScaledContents(true);
    logo->setGeometry(Look::twips(240, 360, 1800, 1800));
    logo->setAccessibleName(tr("Quorvane logo"));

    Look::label(frame, "lblCompanyProduct", tr("Quorvane"), Look::twips(2280, 240, 4800, 600),
               Look::font(QStringLiteral("Comic Sans MS"), 18, true));
    QLabel *product = Look::label(frame, "lblProductName", tr("test_name"), Look::twips(2280, 960, 4800, 780),
                                 Look::font(QStringLiteral("Arial"), 12, true));
    product->setWordWrap(true);
    QLabel *version = Look::label(frame, "lblVersion", tr("Version"), Look::twips(2280, 1920, 4800, 420),
                                 Look::font(QStringLiteral("Arial"), 12, true));
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Each field is named by the caption beside it, for a screen reader.
    QLineEdit *name = lineField(window, "Text1", 2820);
    // The buddy lets a screen reader name each field by its caption.
    rowLabel(window, tr("Exam Name:"), 2820)->setBuddy(name);
    QLineEdit *author = lineField(window, "Text2", 3240);
    rowLabel(window, tr("Author Name"), 3240)->setBuddy(author);
    QLineEdit *copyright = lineField(window, "Text3", 3660);
    rowLabel(window, tr("Copy Right"), 3660)->setBuddy(copyright);
    QPlainTextEdit *description = textField(window, "Text4", 4080);
    rowLabel(window, tr("Test Description"), 4080)->setBuddy(description);
    QPlainTextEdit *disclaimer = textField(window, "Text5", 5040);
    rowLabel(window, tr("License Agreement  and Disclaimer"), 5040)->setBuddy(disclaimer);
    QLineEdit *count = lineField(window, "Text6", 6000, 1335);
    rowLabel(window, tr("Number Of Questions"), 6000)->setBuddy(count);

    QPushButton *next = Look::button(window, "Command1", tr("&Next >>"), Look::twips(5820, 5955, 1515, 405),
                                     Look::sansSerif(9.75, true));
    connect(next, &QPushButton::clicked, this, &SplashScreen::next);

    auto *agree = new QLabel(tr("Please click \"Next\" if you agree to License Agreement."), window);
    agree->setObjectName(QStringLiteral("Label7"));
    agree->setTextFormat(Qt::PlainText);
    agree->setFont(Look::sansSerif());
    agree->setGeometry(Look::twips(120, 6480, 7260, 360));

    // Each field names its field until a record fills it.
    const QList<std::pair<QObject *, const char *>> bound = {
        {product, "test_name"}, {name, "test_name"}, {author, "author_name"}, {copyright, "copyright_date"},
        {description, "test_description"}, {disclaimer, "test_disclaimer"}, {count, "number_of_questions"}};
    // A child of the window, so it is destroyed with it; unloading clears this pointer.
    m_view = new RecordView(window);
    m_view->setObjectName(QStringLiteral("Data1"));
    // Cleared first, so a rebuilt window never keeps controls of the one before.
    m_fields.clear();
    for (const auto &[control, field] : bound) {
        // A QPlainTextEdit holds its text in plainText; the labels and line edits use text.
        const QByteArray property = qobject_cast<QPlainTextEdit *>(control) ? "plainText" : "text";
        // Until a record arrives each control shows its field name, for example "author_name".
        control->setProperty(property, QString::fromLatin1(field));
        m_fields.append({control, property});
        m_view->bindText(control, property, QString::fromLatin1(field));
    }

    // The splash sees every key before its controls do.
    window->installEventFilter(this);
    // Only children that exist now get the filter; a control added later would not.
    for (QWidget *child : window->findChildren<QWidget *>())
        child->installEventFilter(this);
    return window;
}

void SplashScreen::load()
{
    // Found by the object name set in buildWindow; a different name would give null here.
    window()->findChild<QLabel *>(QStringLiteral("lblVersion"))->setText(AppVersion::line());
    QString error;
    // On success the bound fields keep the record's values and nothing is told.
    if (m_view->openTable(BankSchema::testInformationTable(), RecordView::Access::ReadOnly, &error))
        return;
    // No record came to fill the fields: their names are no values to show.
    for (const auto &[control, property] : std::as_const(m_fields))
        control->setProperty(property, QString());
    // Told over the splash itself, which stays open with its fields empty.
    prompts().tell(window(), AppVersion::title(), error, UserPrompts::Icon::Warning);
}

void SplashScreen::unloading()
{
    // The window and its RecordView are about to go, so these pointers must not outlive it.
    m_view = nullptr;
    m_fields.clear();
}

void SplashScreen::next()
{
    // Instructions are shown before the splash is hidden, so a screen stays visible in between.
    screens().show(ScreenNames::Instructions);
    screens().hide(name());
}

void SplashScreen::close()
{
    // Unloaded rather than hidden, so the next Show builds a new window and loads the record
    // again.
    screens().unload(name());
}

bool SplashScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift does not count as a command modifier, so a capital letter still closes the splash.
        const bool command = key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
        // Keys with no text, such as Shift alone, pass through, and Tab and Backtab keep moving
        // focus.
        if (!command && !key->text().isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
            close();
            // The key is consumed, so no control receives it.
            return true;
        }
    }
    // Every other event goes on to the base screen's own filter.
    return Screen::eventFilter(watched, event);
}
