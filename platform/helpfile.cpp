/*
 * Turns the text of a help file into numbered panels, renders a panel's body lines as HTML, and
 * finds help files on disk. parseHelpText splits the text into lines, opens a panel at each valid
 * ":panel N" header and collects the following lines into it. helpPanelBodyHtml then walks those
 * lines with a small state machine that opens and closes paragraph, list and table blocks.
 * helpSearchPath and findHelpFile look a bare file name up in an ordered list of directories, and
 * splitLibraryList breaks a blank-separated library list into file names.
 */
#include "helpfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

// Linear search in file order; parseHelpText never appends a second panel with the same number, so
// the first match is the only one.
const HelpPanel* HelpFile::panel(int number) const
{
    for (const HelpPanel& p : panels)
        if (p.number == number)
            return &p;
    return nullptr;
}

HelpFile parseHelpText(const QString& text, const QString& path)
{
    // At most nine digits, so toInt cannot overflow an int; the title group is optional and
    // matched against the trimmed line.
    static const QRegularExpression header(QStringLiteral(R"(^:panel\s+(\d{1,9})(?:\s+(.*))?$)"));
    HelpFile file;
    file.path = path;
    HelpPanel* current = nullptr;
    bool skipping = false; // inside a panel whose number came before
    // Splitting on '\n' and chopping a trailing '\r' below accepts both LF and CRLF text.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Only a '#' in the first column makes a comment; such a line is dropped even inside a
        // panel body, while an indented '#' line is kept as text.
        if (line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1String(":panel"))) {
            const auto m = header.match(line.trimmed());
            const int number = m.hasMatch() ? m.captured(1).toInt() : 0;
            // ":panel 0", ":panelX" or a header with junk after the number is recorded as a
            // problem and otherwise ignored, so the current panel keeps collecting the lines that
            // follow.
            if (number <= 0) {
                file.problems << QStringLiteral("line %1: not a panel header: %2").arg(i + 1).arg(line);
                continue;
            }
            // Every body line up to the next valid header is dropped, so the first panel with this
            // number stays as it was.
            if (file.panel(number)) {
                file.problems << QStringLiteral("line %1: panel %2 occurs again").arg(i + 1).arg(number);
                current = nullptr;
                skipping = true;
                continue;
            }
            HelpPanel p;
            p.number = number;
            // captured(2) is empty when no title was given, so ":panel 50" gets the title "Panel
            // 50".
            p.title = m.captured(2).trimmed();
            if (p.title.isEmpty())
                p.title = QStringLiteral("Panel %1").arg(number);
            file.panels.append(p);
            // current is reassigned right after each append, so it never points into storage the
            // list has since reallocated.
            current = &file.panels.last();
            skipping = false;
            continue;
        }
        // Lines before the first header, and lines after a repeated header, land nowhere.
        if (current && !skipping)
            current->lines.append(line);
    }
    // Only trailing blank lines go; leading and inner blank lines stay, and the renderer treats
    // them as block ends.
    for (HelpPanel& p : file.panels)
        while (!p.lines.isEmpty() && p.lines.last().trimmed().isEmpty())
            p.lines.removeLast();
    return file;
}

namespace {

// Escaped text with **bold** and [[N|text]] links.
QString inlineHtml(const QString& text)
{
    // Link text may not contain ']'; the panel number is digits only, so it goes into the href
    // unescaped.
    static const QRegularExpression link(QStringLiteral(R"(\[\[(\d{1,9})\|([^\]]*)\]\])"));
    static const QRegularExpression bold(QStringLiteral(R"(\*\*(.+?)\*\*)"));
    QString out;
    int pos = 0;
    auto it = link.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(pos, m.capturedStart() - pos).toHtmlEscaped();
        out += QStringLiteral("<a href=\"panel:%1\">%2</a>").arg(m.captured(1), m.captured(2).toHtmlEscaped());
        pos = m.capturedEnd();
    }
    out += text.mid(pos).toHtmlEscaped();
    // Bold is applied after escaping, which leaves "**" unchanged; the non-greedy match pairs
    // markers left to right, so "**a** and **b**" gives two bold runs, and an unpaired "**" stays
    // as written.
    out.replace(bold, QStringLiteral("<b>\\1</b>"));
    return out;
}

enum class Block { None, Paragraph, Bullets, Numbers, Table };

} // namespace

// Markers are tested on the raw line, so an indented "* x" is paragraph text; the trimmed line
// gives the content.
QString helpPanelBodyHtml(const HelpPanel& panel)
{
    QString html;
    Block block = Block::None;
    QString paragraph;
    QString item;

    // An empty item writes nothing, so flushing twice is harmless.
    auto flushItem = [&] {
        if (!item.isEmpty())
            html += QStringLiteral("<li>") + inlineHtml(item) + QStringLiteral("</li>\n");
        item.clear();
    };
    // Paragraph text is rendered only here, after all its lines have been joined.
    auto close = [&] {
        switch (block) {
        case Block::Paragraph:
            html += QStringLiteral("<p>") + inlineHtml(paragraph) + QStringLiteral("</p>\n");
            paragraph.clear();
            break;
        case Block::Bullets:
            flushItem();
            html += QStringLiteral("</ul>\n");
            break;
        case Block::Numbers:
            flushItem();
            html += QStringLiteral("</ol>\n");
            break;
        case Block::Table:
            html += QStringLiteral("</table>\n");
            break;
        case Block::None:
            break;
        }
        block = Block::None;
    };
    // The same kind already open is kept, so consecutive bullets share one list; switching from
    // "*" to "+" closes the list and opens a numbered one. A paragraph gets no opening tag here,
    // since close writes it whole.
    auto open = [&](Block b) {
        if (block == b)
            return;
        close();
        block = b;
        if (b == Block::Bullets)
            html += QStringLiteral("<ul>\n");
        else if (b == Block::Numbers)
            html += QStringLiteral("<ol>\n");
        else if (b == Block::Table)
            html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\">\n");
    };

    for (const QString& raw : panel.lines) {
        const QString line = raw.trimmed();
        // Any blank line ends the open block, so a blank between two bullets yields two separate
        // lists.
        if (line.isEmpty()) {
            close();
            continue;
        }
        if (raw.startsWith(QLatin1String("= "))) {
            close();
            html += QStringLiteral("<h3>") + inlineHtml(line.mid(2).trimmed()) + QStringLiteral("</h3>\n");
        } else if (raw.startsWith(QLatin1String("* ")) || raw.startsWith(QLatin1String("+ "))) {
            open(raw.startsWith(QLatin1Char('*')) ? Block::Bullets : Block::Numbers);
            // The previous item is written before the new one starts.
            flushItem();
            item = line.mid(2).trimmed();
        } else if (raw.startsWith(QLatin1String("- ")) && line.contains(QLatin1String(" :: "))) {
            open(Block::Table);
            // For "- noun :: a naming word", sep is 6, the term is mid(2, 4) "noun" and the
            // explanation mid(10) "a naming word". Cells are only escaped, so bold and links are
            // not rendered in table rows.
            const int sep = line.indexOf(QLatin1String(" :: "));
            html += QStringLiteral("<tr><td valign=\"top\"><b>%1</b></td><td valign=\"top\">%2</td></tr>\n")
                        .arg(line.mid(2, sep - 2).trimmed().toHtmlEscaped(),
                             line.mid(sep + 4).trimmed().toHtmlEscaped());
        } else if (block == Block::Bullets || block == Block::Numbers) {
            item += QLatin1Char(' ') + line; // continuation of the item
        } else {
            open(Block::Paragraph);
            if (!paragraph.isEmpty())
                paragraph += QLatin1Char(' ');
            paragraph += line;
        }
    }
    // Writes whatever block is still open at the end of the panel.
    close();
    return html;
}

QStringList helpSearchPath()
{
    QStringList dirs;
    const QString env = qEnvironmentVariable("LEXORIN_HELP_PATH");
    // Directories from the variable come first and so take precedence; empty entries between
    // colons are skipped.
    for (const QString& d : env.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        dirs << QDir::cleanPath(d);
    // Without an application object the program directory cannot be asked, so only the variable's
    // directories are searched.
    if (QCoreApplication::instance()) {
        const QString appDir = QCoreApplication::applicationDirPath();
        dirs << QDir::cleanPath(appDir + QStringLiteral("/help"));
        dirs << QDir::cleanPath(appDir + QStringLiteral("/../share/lexorin/help"));
    }
    return dirs;
}

QString findHelpFile(const QString& fileName)
{
    // A name with a slash is refused, so only a file lying directly in one of the search
    // directories can be found.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')))
        return {};
    for (const QString& dir : helpSearchPath()) {
        const QFileInfo info(QDir(dir).filePath(fileName));
        // The first directory holding a regular file of that name wins; a directory of that name
        // is passed over.
        if (info.isFile())
            return info.absoluteFilePath();
    }
    return {};
}

QStringList splitLibraryList(const QString& libraries)
{
    // Runs of blanks and leading or trailing blanks yield no empty names; duplicates are kept.
    return libraries.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
