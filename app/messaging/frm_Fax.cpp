/*
 * Builds and runs the fax editor form: a name box, a digits-only number box, a rich text page with
 * formatting buttons, and buttons to send, open the log and receive. Every text change and every
 * rights change goes through applySendRule, so the send button follows the page, the two boxes and
 * the send right. Sending runs logFax, writes the page as RTF and then as PDF, submits a job to
 * the fax service, and calls markHanded only when the submit succeeded. The log window, opened by
 * cmd_Faxs_Click, hands a stored text back through takeText, which loads this form if needed and
 * replaces the page.
 */
#include "app/messaging/frm_Fax.h"

#include "app/common/guard.h"
#include "app/common/theme.h"
#include "app/messaging/fax_pictures.h"
#include "app/messaging/fax_rules.h"
#include "app/messaging/fax_texts.h"
#include "app/messaging/frm_Fax_List.h"
#include "app/messaging/modFax.h"
#include "app/modMain.h"
#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/database.h"
#include "platform/data/storage/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/messagebox.h"
#include "platform/fax/fax.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/registry.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/theme.h"
#include "platform/forms/xpbutton.h"
#include "platform/rtf/page.h"
#include "platform/rtf/rtf_writer.h"

#include <QEvent>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFragment>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QtDebug>

#include <cmath>

using namespace plat;
using common::Right;
namespace texts = faxes::texts;

RURAR_REGISTER_FORM(frm_Fax);

namespace {

// All error boxes of this form share this one title.
const QString& errorTitle()
{
    return dialogs::texts::ErrorTitleBlanksBefore;
}

// Maps a fax service failure to the text the user sees. NoDevice, NotAvailable and None have no
// text of their own, and like any value not listed they fall through to the no-service text.
QString sendFailureText(fax::Failure f)
{
    switch (f) {
    case fax::Failure::NumberRejected:
        return texts::NumberRejected;
    case fax::Failure::CannotWrite:
        return texts::SpoolNotWritten;
    case fax::Failure::Refused:
        return texts::SendRefused;
    case fax::Failure::TimedOut:
        return texts::SendTimedOut;
    case fax::Failure::NoDevice:
    case fax::Failure::NotAvailable:
    case fax::Failure::None:
        break;
    }
    return texts::NoService;
}

// Whether every piece of text in the selection (or the text at the caret)
// has the property.
bool selectionHas(const QTextCursor& cursor, bool (*has)(const QTextCharFormat&))
{
    // With no selection, the answer comes from the format at the caret, which is what typing would
    // produce.
    if (!cursor.hasSelection())
        return has(cursor.charFormat());
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    bool any = false;
    for (QTextBlock b = cursor.document()->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Fragments are skipped when they end at or before the selection start, begin at or
            // after its end, or are pictures. Example: for a selection from 5 to 10, a fragment at
            // 3 of length 2 ends at 5 and is skipped, while one at 8 of length 4 overlaps and is
            // checked.
            if (!f.isValid() || f.position() + f.length() <= start || f.position() >= end
                || f.charFormat().isImageFormat())
                continue;
            any = true;
            if (!has(f.charFormat()))
                return false;
        }
    }
    // This is true only when at least one text fragment was checked. A selection holding only
    // pictures gives false, so a toggle then switches the property on.
    return any;
}

} // namespace

frm_Fax::frm_Fax() : Form(QStringLiteral("frm_Fax"))
{
    setSizeTw(9960, 10380);
    setShowInTaskbar(false);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25));
    setWindowTitle(texts::FaxCaption);
    frame = forms::buildFrame(this, texts::FaxCaption);
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, &frm_Fax::cmd_Exit_Click);
    // logFax appends rows through this data control; its source is set in onLoad.
    Fax = forms::named(new data::DataControl(this), QStringLiteral("Fax"));
    buildRecipient();
    buildPage();
    buildReceive();
    forms::declareThemed(this, {{QStringLiteral("cmd_Start"), forms::ThemePart::Button}});
}

void frm_Fax::buildRecipient()
{
    Label1 = forms::caption(this, QStringLiteral("Label1"), texts::LblName, {7920, 600, 1800, 315});
    T1 = forms::make<QLineEdit>(this, QStringLiteral("T1"), {2640, 600, 5220, 315});
    forms::rightToLeftText(T1);
    // The filter installed here lets eventFilter select the whole name when the box gains focus.
    // T2 gets the same behaviour from setSelectAllOnFocus instead.
    T1->installEventFilter(this);
    Label2 = forms::caption(this, QStringLiteral("Label2"), texts::LblNumber, {7920, 1020, 1800, 315});
    // Numbers run in their typed order, left to right.
    T2 = forms::make<forms::DigitEdit>(this, QStringLiteral("T2"), {5040, 1020, 2820, 315});
    T2->setLayoutDirection(Qt::LeftToRight);
    T2->setSelectAllOnFocus(true);
    for (QLineEdit* box : {T1, static_cast<QLineEdit*>(T2)}) {
        // Only user edits reset idle. textChanged also fires on setText from openFor, and it still
        // re-checks the send rule.
        connect(box, &QLineEdit::textEdited, this, [] { ResetIdle(); });
        connect(box, &QLineEdit::textChanged, this, &frm_Fax::applySendRule);
    }
}

void frm_Fax::buildPage()
{
    Frame2 = forms::titledFrame(this, QStringLiteral("Frame2"), texts::FrameSend, {150, 1440, 9660, 7140});
    Frame2->title()->setForeColor(forms::Blue);
    Label3 = forms::caption(Frame2, QStringLiteral("Label3"), texts::LblText, {5160, 330, 4350, 315});

    // The formatting commands, small picture buttons from left to right.
    const struct {
        QToolButton** button;
        const char* name;
        faxes::FormatGlyph glyph;
        const QString* tip;
    } commands[] = {
        {&cmd_Insert, "cmd_Insert", faxes::FormatGlyph::Insert, &texts::TipInsert},
        {&cmd_Font, "cmd_Font", faxes::FormatGlyph::Font, &texts::TipFont},
        {&cmd_Bold, "cmd_Bold", faxes::FormatGlyph::Bold, &texts::TipBold},
        {&cmd_Italic, "cmd_Italic", faxes::FormatGlyph::Italic, &texts::TipItalic},
        {&cmd_Underline, "cmd_Underline", faxes::FormatGlyph::Underline, &texts::TipUnderline},
        {&cmd_Left, "cmd_Left", faxes::FormatGlyph::Left, &texts::TipLeft},
        {&cmd_Center, "cmd_Center", faxes::FormatGlyph::Center, &texts::TipCenter},
        {&cmd_Right, "cmd_Right", faxes::FormatGlyph::Right, &texts::TipRight},
    };
    // x steps by 375 for buttons 345 wide, leaving a 30 gap: the buttons start at 150, 525, 900,
    // and the eighth at 150 + 7 × 375 = 2775.
    double x = 150;
    for (const auto& c : commands) {
        auto* b = forms::make<QToolButton>(Frame2, QString::fromLatin1(c.name), {x, 300, 345, 345});
        b->setIcon(faxes::formatIcon(c.glyph));
        b->setToolTip(*c.tip);
        b->setFocusPolicy(Qt::NoFocus); // the editor keeps its selection
        *c.button = b;
        x += 375;
    }

    RTF_Text = forms::make<QTextEdit>(Frame2, QStringLiteral("RTF_Text"), {120, 720, 9420, 5700});
    forms::rightToLeftText(RTF_Text);
    RTF_Text->document()->setDefaultFont(forms::designFont(QStringLiteral("B Nazanin"), 12));
    // The lines break where they break on the fax page: 16 cm of text.
    RTF_Text->setLineWrapMode(QTextEdit::FixedPixelWidth);
    // The wrap width adds the document margin on both sides, so the text itself gets exactly the
    // width from faxes::pageWidthPixels.
    RTF_Text->setLineWrapColumnOrWidth(
        int(std::lround(faxes::pageWidthPixels() + 2 * RTF_Text->document()->documentMargin())));
    connect(RTF_Text, &QTextEdit::textChanged, this, [this] {
        // Only changes made while the editor has focus reset idle, so clear and putText do not;
        // every change re-checks the send rule.
        if (RTF_Text->hasFocus())
            ResetIdle();
        applySendRule();
    });

    cmd_Send = forms::make<forms::XPButton>(Frame2, QStringLiteral("cmd_Send"), {6540, 6540, 2970, 435}, texts::CmdSend);
    cmd_Faxs = forms::make<forms::XPButton>(Frame2, QStringLiteral("cmd_Faxs"), {3480, 6540, 2970, 435}, texts::CmdFaxs);

    // Each pair reads and writes one character property. toggle uses the reader to pick the new
    // value and the writer to build the format that is merged into the selection.
    const auto isBold = [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; };
    const auto setBold = [](QTextCharFormat& f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); };
    const auto isItalic = [](const QTextCharFormat& f) { return f.fontItalic(); };
    const auto setItalic = [](QTextCharFormat& f, bool on) { f.setFontItalic(on); };
    const auto isUnderlined = [](const QTextCharFormat& f) { return f.fontUnderline(); };
    const auto setUnderlined = [](QTextCharFormat& f, bool on) { f.setFontUnderline(on); };
    connect(cmd_Bold, &QToolButton::clicked, this, [=, this] { toggle(isBold, setBold); });
    connect(cmd_Italic, &QToolButton::clicked, this, [=, this] { toggle(isItalic, setItalic); });
    connect(cmd_Underline, &QToolButton::clicked, this, [=, this] { toggle(isUnderlined, setUnderlined); });
    // Left and right carry AlignAbsolute so they mean the page's left and right, not the start and
    // end of a right-to-left paragraph.
    connect(cmd_Left, &QToolButton::clicked, this, [this] { align(Qt::AlignLeft | Qt::AlignAbsolute); });
    connect(cmd_Center, &QToolButton::clicked, this, [this] { align(Qt::AlignHCenter); });
    connect(cmd_Right, &QToolButton::clicked, this, [this] { align(Qt::AlignRight | Qt::AlignAbsolute); });
    connect(cmd_Font, &QToolButton::clicked, this, &frm_Fax::cmd_Font_Click);
    connect(cmd_Insert, &QToolButton::clicked, this, &frm_Fax::cmd_Insert_Click);
    connect(cmd_Send, &forms::XPButton::clicked, this, &frm_Fax::cmd_Send_Click);
    connect(cmd_Faxs, &forms::XPButton::clicked, this, &frm_Fax::cmd_Faxs_Click);
}

void frm_Fax::buildReceive()
{
    Frame1 = forms::titledFrame(this, QStringLiteral("Frame1"), texts::FrameReceive, {150, 8670, 9660, 1500});
    Frame1->title()->setForeColor(forms::Blue);
    Label4 = forms::caption(Frame1, QStringLiteral("Label4"), texts::ReceiveLine1, {3960, 420, 5550, 315});
    Label5 = forms::caption(Frame1, QStringLiteral("Label5"), texts::ReceiveLine2, {3960, 840, 5550, 315});
    cmd_Start = forms::make<forms::XPButton>(Frame1, QStringLiteral("cmd_Start"), {150, 330, 3600, 1020}, texts::CmdStart);
    cmd_Start->setFont(forms::designFont(QStringLiteral("B Yekan"), 15.75));
    cmd_Start->setForeColor(forms::White);
    connect(cmd_Start, &forms::XPButton::clicked, this, &frm_Fax::cmd_Start_Click);
}

QString frm_Fax::bodyPath()
{
    // The path is fixed under the program folder and shared by every send; cmd_Send_Click writes
    // both files and passes both paths to the fax job.
    return programPath(QStringLiteral("\\DataBase\\rurar-fax.rtf"));
}

QString frm_Fax::pagePath()
{
    return programPath(QStringLiteral("\\DataBase\\rurar-fax.pdf"));
}

void frm_Fax::onLoad()
{
    // The control appends through AppendStatement. It is refreshed here so logFax finds an open
    // recordset, and logFax refreshes it again if it has been closed.
    Fax->setConnectionString(modMain.Con_Phone);
    Fax->setRecordSource(QString::fromLatin1(faxes::AppendStatement));
    Fax->refresh();
    common::paintTheme(this);
    // The empty page starts right-aligned, matching its right-to-left text.
    RTF_Text->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    // Rights are read once at load. followRights then keeps rights_ current and reapplies them,
    // and onActivate reapplies them whenever the window is activated.
    rights_ = common::readUserRights();
    common::followRights(this, [this](const common::UserRights& rights) {
        rights_ = rights;
        applyRights();
    });
}

void frm_Fax::onActivate()
{
    applyRights();
}

void frm_Fax::applyRights()
{
    // The send button also depends on the send right, so the send rule is re-run with the current
    // rights.
    applySendRule();
    cmd_Start->setEnabled(rights_.has(Right::F_Recive));
    cmd_Faxs->setEnabled(rights_.has(Right::F_View));
}

void frm_Fax::onUnload()
{
    Fax->recordset()->close();
}

bool frm_Fax::eventFilter(QObject* watched, QEvent* event)
{
    // The name box selects its whole text when it gets the focus.
    if (watched == T1 && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, T1, &QLineEdit::selectAll);
    // The event is never consumed. The zero-delay timer runs selectAll after the focus-in has been
    // handled, so the focus handling does not undo the selection.
    return Form::eventFilter(watched, event);
}

void frm_Fax::applySendRule()
{
    // Sending needs a non-empty page, name and number texts that faxes::sendAllowed accepts, and
    // the send right.
    cmd_Send->setEnabled(
        faxes::sendAllowed(!RTF_Text->document()->isEmpty(), T1->text(), T2->text(), rights_.has(Right::F_Send)));
}

void frm_Fax::openFor(const QString& name, const QString& number)
{
    // The form is shown before the boxes are filled, and the filling triggers textChanged, so the
    // send rule is re-checked. The cast lets the boxes be filled only when the loaded form is a
    // frm_Fax.
    forms::Form* shown = forms::load<frm_Fax>();
    shown->show();
    if (auto* fax = qobject_cast<frm_Fax*>(shown)) {
        fax->T1->setText(name);
        fax->T2->setText(number);
    }
}

void frm_Fax::takeText(const QString& text)
{
    // The form is loaded but not shown here, so a closed editor receives the text unseen and an
    // open one has its page replaced.
    if (auto* fax = qobject_cast<frm_Fax*>(forms::load<frm_Fax>()))
        fax->putText(text);
}

void frm_Fax::putText(const QString& text)
{
    // Clearing and then setting right alignment again gives the new text the same start as a fresh
    // page. The text goes in plain, without formatting.
    RTF_Text->clear();
    RTF_Text->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    RTF_Text->insertPlainText(text);
}

void frm_Fax::toggle(bool (*has)(const QTextCharFormat&), void (*set)(QTextCharFormat&, bool))
{
    ResetIdle();
    // f starts empty, so only the one property is set and merging keeps every other format of the
    // selection. Example: if half the selection is bold, selectionHas gives false and all of it
    // becomes bold; if all of it is bold, it becomes normal.
    QTextCharFormat f;
    set(f, !selectionHas(RTF_Text->textCursor(), has));
    RTF_Text->mergeCurrentCharFormat(f);
    // Focus goes back to the editor so typing can go on where it was.
    RTF_Text->setFocus();
}

void frm_Fax::align(Qt::Alignment alignment)
{
    ResetIdle();
    // With no selection, the alignment applies to the caret's paragraph; with one, it applies to
    // each paragraph the selection touches.
    RTF_Text->setAlignment(alignment);
    RTF_Text->setFocus();
}

void frm_Fax::cmd_Font_Click()
{
    ResetIdle();
    // The dialog opens on the selection's own font, its Persian face first, and
    // only what the user changed there goes to the selection.
    QFont selection = RTF_Text->currentCharFormat().font().resolve(RTF_Text->document()->defaultFont());
    selection.setFamilies(forms::ownFaceFirst(selection.families()));
    QFont opened;
    // opened receives the font the dialog actually started with, and the comparisons below are
    // made against it.
    const dialogs::Choice<QFont> c = dialogs::chooseFont(this, selection, {}, &opened);
    // If the form went away while the dialog was open, nothing more is touched.
    if (c.ownerGone())
        return;
    if (c) {
        const QFont& to = c.value;
        QTextCharFormat f;
        if (to.family() != opened.family())
            f.setFontFamilies({to.family()});
        if (to.bold() != opened.bold())
            f.setFontWeight(to.bold() ? QFont::Bold : QFont::Normal);
        if (to.italic() != opened.italic())
            f.setFontItalic(to.italic());
        if (to.underline() != opened.underline())
            f.setFontUnderline(to.underline());
        if (to.strikeOut() != opened.strikeOut())
            f.setFontStrikeOut(to.strikeOut());
        // A point size of zero or less means none was given, as with a font sized in pixels, so
        // the size is set only when it is positive and has changed.
        if (to.pointSizeF() > 0 && to.pointSizeF() != opened.pointSizeF())
            f.setFontPointSize(to.pointSizeF());
        RTF_Text->mergeCurrentCharFormat(f);
    }
    RTF_Text->setFocus();
}

void frm_Fax::cmd_Insert_Click()
{
    ResetIdle();
    // A hint comes before the file dialog. If the form went away while the hint was up, no picture
    // is chosen.
    if (dialogs::okBox(this, texts::Hint, texts::HintTitle, dialogs::Icon::Information).ownerGone)
        return;
    dialogs::FileDialog d;
    d.filter = texts::PictureFilter;
    d.initDir = dialogs::picturesFolder();
    const dialogs::Choice<QString> c = dialogs::openFile(this, d);
    // A cancelled dialog inserts nothing.
    if (c)
        insertPicture(c.value);
}

void frm_Fax::insertPicture(const QString& path)
{
    // The picture goes straight into the page; the clipboard keeps what it holds.
    const faxes::Picture p = faxes::readPicture(path);
    // A file that is not a picture and a file that cannot be read get different texts; either way
    // nothing is inserted.
    if (p.problem != faxes::Picture::Problem::None) {
        qWarning("fax: cannot insert %s as a picture", qPrintable(path));
        dialogs::errorBox(this,
                          p.problem == faxes::Picture::Problem::NotAPicture ? texts::NotAPicture
                                                                            : texts::PictureUnreadable,
                          errorTitle());
        return;
    }
    // The counter makes each resource name unique within this form, for example fax-picture-1 and
    // then fax-picture-2, so a new picture never takes an earlier one's name.
    const QString name = QStringLiteral("fax-picture-%1").arg(++pictures_);
    RTF_Text->document()->addResource(QTextDocument::ImageResource, QUrl(name), p.image);
    QTextImageFormat f;
    f.setName(name);
    // The format takes the shown size, while the resource holds the picture as it was read.
    f.setWidth(p.shown.width());
    f.setHeight(p.shown.height());
    RTF_Text->textCursor().insertImage(f);
    RTF_Text->setFocus();
}

void frm_Fax::failed(const QString& prompt, const QString& detail)
{
    // The detail goes only to the debug log; the user sees the prompt.
    qWarning("fax: %s", qPrintable(detail));
    dialogs::errorBox(this, prompt, errorTitle());
}

std::optional<qint64> frm_Fax::logFax(const QString& number)
{
    // The row is built from the current time, the name box, the given number and the page's plain
    // text, so pictures and formatting are not logged.
    const faxes::LogRow row = faxes::logRow(now(), T1->text(), number, faxes::plainText(*RTF_Text->document()));
    std::optional<qint64> id;
    common::guard(
        this,
        [&] {
            data::Recordset* rs = Fax->recordset();
            // refresh reopens a recordset that has been closed.
            if (!rs->isOpen())
                Fax->refresh();
            // An edit still pending from an earlier failed attempt is dropped, so addNew starts a
            // clean row.
            if (rs->editMode() != data::EditMode::None)
                rs->cancelUpdate();
            rs->addNew();
            rs->setValue(QStringLiteral("F_Date"), row.F_Date);
            rs->setValue(QStringLiteral("F_Time"), row.F_Time);
            rs->setValue(QStringLiteral("Girande"), row.Girande);
            rs->setValue(QStringLiteral("Fax_No"), row.Fax_No);
            rs->setValue(QStringLiteral("F_Matn"), row.F_Matn);
            // Not handed over until the service has taken it.
            if (rs->fieldIndex(QStringLiteral("F_Sent")) >= 0)
                rs->setValue(QStringLiteral("F_Sent"), 0);
            // The ID is read only after update has stored the row. If any step throws, id stays
            // empty, and cmd_Send_Click sends anyway without marking a row.
            rs->update();
            id = rs->value(QStringLiteral("ID")).toLongLong();
        },
        texts::NotLogged);
    return id;
}

void frm_Fax::markHanded(qint64 id)
{
    // The fax went: a mark that cannot be written (a locked file, or an older
    // one that could not take the mark's column) is told, so that the log's
    // "not handed over" is not taken for the truth.
    common::guard(this, [&] {
        // A separate database handle on the same connection sets the flag by ID, whatever the
        // form's recordset holds or where it stands.
        data::Database::open(modMain.Con_Phone)
            ->execute(QStringLiteral("UPDATE tbl_Fax SET F_Sent = 1 WHERE ID = ?"), {id});
    }, texts::NotMarked);
}

void frm_Fax::cmd_Send_Click()
{
    ResetIdle();
    // The typed number is first turned into a dialable form. A number that cannot be turned gives
    // an error and puts the focus back on the number box.
    const std::optional<QString> number = faxes::dialableNumber(T2->text());
    if (!number) {
        // If the form went away while the error was showing, the focus is not touched.
        if (dialogs::errorBox(this, texts::BadNumber, errorTitle()).ownerGone)
            return;
        T2->setFocus();
        return;
    }

    // The log row comes first and stays whatever happens next; a log that
    // cannot be written is told, and the fax goes all the same.
    forms::KeepAlive keep(this);
    // keep reports whether the form was unloaded during a step that can show a dialog, such as the
    // error logFax raises when it fails; the send stops in that case.
    const std::optional<qint64> logged = logFax(*number);
    if (keep.gone())
        return;
    QString why;
    // The RTF copy is written before the PDF. A failure of either stops the send and leaves the
    // log row unmarked.
    if (!rtf::writeRtf(*RTF_Text->document(), bodyPath(), &why)) {
        failed(texts::BodyNotSaved, why);
        return;
    }
    if (!rtf::writePdf(*RTF_Text->document(), pagePath(), &why)) {
        failed(texts::PageNotMade, why);
        return;
    }
    // The job carries the dialable number, the name box text, both file paths, the user name and
    // the current time.
    const fax::FaxJob job{*number, T1->text(), pagePath(), bodyPath(), modMain.User_Name, now()};
    const fax::Outcome sent = fax::current().submit(job);
    // The mark is written before the gone check, so a submit that worked is recorded even if the
    // form closed meanwhile. A row that was never logged has nothing to mark.
    if (sent.ok() && logged)
        markHanded(*logged);
    if (keep.gone())
        return;
    if (!sent.ok())
        failed(sendFailureText(sent.failure), sent.detail);
}

void frm_Fax::cmd_Start_Click()
{
    ResetIdle();
    forms::KeepAlive keep(this);
    // A missing device gets its own text and any other failure gets the general one; success shows
    // nothing.
    const fax::Outcome answered = Start_Fax_Receive();
    // keep stops the error box from appearing for a form that closed during the receive.
    if (keep.gone() || answered.ok())
        return;
    failed(answered.failure == fax::Failure::NoDevice ? texts::NoDevice : texts::ReceiveFailed, answered.detail);
}

void frm_Fax::cmd_Faxs_Click()
{
    ResetIdle();
    // The lambda captures nothing from this form, since the resend may arrive after the form has
    // closed.
    common::guard(this, [] {
        frm_Fax_List* log = frm_Fax_List::open();
        if (!log)
            return;
        // The text goes into the editor, loaded hidden when it has closed
        // meanwhile; the log closes once the editor holds it.
        disconnect(log, &frm_Fax_List::resendChosen, nullptr, nullptr);
        // The log is the connection's context object, so the connection ends when the log is
        // destroyed.
        connect(log, &frm_Fax_List::resendChosen, log, [log](const QString& text) {
            // The log closes only when guard returns true for takeText.
            if (common::guard(log, [&] { takeText(text); }))
                log->unload();
        });
    });
}

void frm_Fax::cmd_Exit_Click()
{
    ResetIdle();
    RTF_Text->clear();
    unload();
}
