// Our help files: plain UTF-8 text holding numbered panels.
//
//   # a comment line (anywhere)
//   :panel 50 Title of the panel
//   Body text. Lines of one paragraph are joined; a blank line ends it.
//
//   = A heading
//   * a bullet item
//   + a numbered item
//   - term :: explanation        (rows of a two-column table; the word lists)
//
// Inside paragraphs, headings and items: **bold** and [[60|a link to panel 60]].
// Table rows are shown as written. Lines before the first panel are ignored.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct HelpPanel {
    int number = 0;
    QString title;
    QStringList lines; // body, as written
};

struct HelpFile {
    QString path;
    QList<HelpPanel> panels; // in file order
    QStringList problems;    // lines that could not be understood

    const HelpPanel* panel(int number) const;
};

// Parses the text of a help file. A panel number that occurs twice keeps
// its first panel.
HelpFile parseHelpText(const QString& text, const QString& path = {});

// Body of a panel as HTML for a QTextBrowser; links are "panel:N".
QString helpPanelBodyHtml(const HelpPanel& panel);

// The directories searched for help files, in order: those of
// $LEXORIN_HELP_PATH (colon-separated), help/ beside the program, and
// ../share/lexorin/help beside it.
QStringList helpSearchPath();

// Full path of a help file found in the search path; empty when none.
QString findHelpFile(const QString& fileName);

// The file names of a library list ("LEXRNW02.HLP DUROZEVE.HLP").
QStringList splitLibraryList(const QString& libraries);
