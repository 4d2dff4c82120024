#include "username.h"

#include "messagebox.h"
#include "userrecord.h"

#include <QList>

#include <unicode/uchar.h>

bool isReservedUserName(const QString& name)
{
    return name.isEmpty() || isLastUserRecord(name);
}

namespace {

bool within(char32_t c, char32_t first, char32_t last)
{
    return c >= first && c <= last;
}

bool has(char32_t c, UProperty property)
{
    return u_hasBinaryProperty(UChar32(c), property);
}

// Unicode's default-ignorable code points draw nothing whatever their
// category; the object replacement character and the braille blank are not
// among them and draw nothing either.
bool drawsNothing(char32_t c)
{
    return has(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || c == 0xFFFC || c == 0x2800;
}

// A selector chooses how the character before it is drawn.
bool isSelector(char32_t c)
{
    return has(c, UCHAR_VARIATION_SELECTOR) || c == 0x034F; // the grapheme joiner binds the same way
}

// A letter, digit, punctuation or symbol that draws something; unassigned
// and private code points draw at least a box.
bool drawsSomething(char32_t c)
{
    if (drawsNothing(c) || QChar::isSpace(c))
        return false;
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Separator_Space:
        // Format characters that are drawn: signs spanning the digits after them.
        return has(c, UCHAR_PREPENDED_CONCATENATION_MARK);
    default:
        return true;
    }
}

const char controlReason[] = "A user's name cannot hold a line break or another control character.";
const char invisibleReason[]
    = "A user's name needs a visible character and cannot hold invisible formatting characters.";

} // namespace

QString unusableNameReason(const QString& name)
{
    const QString control = QLatin1String(controlReason);
    const QString invisible = QLatin1String(invisibleReason);
    const QList<uint> code = name.toUcs4();
    bool visible = false;
    bool attached = false; // the code point before belongs to a visible sequence
    bool tagBase = false;  // the one before is a flag that tags may follow
    bool openTags = false; // tags that the cancel tag has not ended yet
    for (qsizetype i = 0; i < code.size(); ++i) {
        const char32_t c = code[i];
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            return control;
        // Bidi controls turn the name around; the object replacement
        // character stands for something that is not there.
        if (has(c, UCHAR_BIDI_CONTROL) || c == 0xFFFC)
            return invisible;
        const bool tag = within(c, 0xE0020, 0xE007F);
        if (openTags && !tag)
            return invisible;
        if (c == 0x200C || c == 0x200D) {
            // A joiner only between two characters that are drawn.
            if (!attached || i + 1 == code.size() || !drawsSomething(code[i + 1]))
                return invisible;
            attached = false;
        } else if (isSelector(c)) {
            if (!attached)
                return invisible;
        } else if (tag) {
            // A subdivision flag: tags after the black flag, closed by the cancel tag.
            if (!tagBase && !openTags)
                return invisible;
            openTags = c != 0xE007F;
            tagBase = false;
        } else if (drawsSomething(c)) {
            visible = true;
            attached = true;
            tagBase = c == 0x1F3F4;
        } else if (category == QChar::Other_Format || category == QChar::Other_NotAssigned) {
            return invisible;
        } else if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining
                   && category != QChar::Mark_Enclosing) {
            // Blanks and fillers: spaces between the visible characters.
            attached = false;
            tagBase = false;
        }
    }
    if (openTags)
        return invisible;
    return visible || name.isEmpty() ? QString() : invisible;
}

QString userNameRefusal(const QString& name)
{
    if (name.isEmpty())
        return {};
    if (isReservedUserName(name))
        return QStringLiteral("This name is reserved and cannot be a user's name:\n%1");
    return unusableNameReason(name);
}

bool refuseUserName(QWidget* owner, const QString& name)
{
    if (name.isEmpty())
        return true;
    const QString refusal = userNameRefusal(name);
    if (refusal.isEmpty())
        return false;
    // The reasons for a name's characters do not quote it: it may not show.
    if (refusal.contains(QLatin1String("%1")))
        showMessage(owner, MsgSeverity::Information, refusal, name);
    else
        showMessage(owner, MsgSeverity::Information, refusal);
    return true;
}
