// Help viewer: shows numbered panels of our help files (helpfile.h),
// steered by help tables that bind frame ids and control or menu ids to
// panels.
//
// A help instance belongs to one frame window. Its library list names help
// files separated by a blank; a panel is found in any file of the list, the
// first file first. A frame's id, and a control's or menu item's, is its
// object name in decimal (or its "resourceId" property; a menu item's id
// may also be its action's data). F1 while a menu item is highlighted or a
// control has the focus shows the item's panel from the subtable of the
// frame; an item without one gets the frame's extended help. A file or
// panel that cannot be found is said in the viewer.
//
// The help tables belong to the program: whoever builds a help instance
// hands it the tables to read.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include <QTextBrowser>
#include <QWidget>

// Help tables (HELPTABLE) and subtables (HELPSUBTABLE) by id, in resource
// form: unsigned 16-bit fields, least significant byte first, records back
// to back, closed by an all-zero record; empty for an unknown id.
struct HelpTables {
    std::function<QByteArray(std::uint32_t)> table;
    std::function<QByteArray(std::uint32_t)> subtable;
};

class HelpWindow : public QObject {
    Q_OBJECT
public:
    // Owned by parentWnd as well: it goes with the frame unless deleted first.
    HelpWindow(std::uint32_t helpTable, HelpTables tables, QWidget* parentWnd);
    ~HelpWindow() override; // closes whatever it shows

    void addLibraries(const QString& libraryList);
    void setTitle(const QString& title);
    QString title() const;
    QString libraries() const;
    std::uint32_t helpTable() const { return helpTable_; }
    QWidget* owner() const { return parent_; }

    // The keys-help panel comes from the owner (its help handler).
    void setKeysHelpProvider(std::function<int()> provider);

    void showGeneralHelp();             // extended-help panel of the active window
    void showContents();                // every panel of the library list, by title
    void showKeysHelp();                // the panel the keys-help provider names
    void showHelpFor(std::uint32_t id); // panel of a control or menu item (subtable)
    void showPanel(int panel);

    void hide();
    void setViewerGeometry(const QRect& rect);

    // The viewer window while it exists, and the panel it shows (0 for
    // none, the contents or a panel that was not found); for tests and for
    // the owner.
    QWidget* viewer() const;
    int shownPanel() const;
    QString shownFile() const; // the file the shown panel came from
    QString shownText() const; // what the viewer shows, as plain text

    // The panels the help table gives for a frame id: extended help, and
    // the panel of an item in the frame's subtable.
    std::optional<int> extendedPanel(std::uint32_t windowId) const;
    std::optional<int> itemPanel(std::uint32_t windowId, std::uint32_t itemId) const;

    // Id of a widget, menu or action; nullopt when it has none.
    static std::optional<std::uint32_t> objectId(const QObject* object);

private:
    void showPage(const QString& titleHtml, const QString& bodyHtml, bool remember);
    void showMessagePage(const QString& text);
    void ensureViewer();
    void linkActivated(const QUrl& url);
    void goBack();
    std::uint32_t activeWindowId() const;

    struct Page {
        int panel = 0; // 0: the contents
        bool contents = false;
    };

    struct TableRecord {
        std::uint32_t windowId, subtable, extendedPanel;
    };
    QList<TableRecord> tableRecords() const;
    std::optional<int> subtablePanel(std::uint32_t subtable, std::uint32_t itemId) const;

    std::uint32_t helpTable_;
    HelpTables tables_;
    QPointer<QWidget> parent_;
    QString title_;
    QString libraries_;
    std::function<int()> keysHelp_;
    QPointer<QWidget> viewer_;
    QPointer<QTextBrowser> browser_;
    QRect geometry_;
    int shownPanel_ = 0;
    QString shownFile_;
    QList<Page> history_;
    Page current_;
    bool hasCurrent_ = false;
};
