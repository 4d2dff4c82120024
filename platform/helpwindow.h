// Help viewer: shows numbered panels of our help files, steered by help
// tables that bind frame ids and control or menu ids to panels.
//
// A help instance belongs to one frame window. Its library list names help
// files separated by a blank; a panel is found in any file of the list.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

class HelpWindow : public QObject {
    Q_OBJECT
public:
    HelpWindow(std::uint32_t helpTable, QWidget* parentWnd);
    ~HelpWindow() override; // closes whatever it shows

    void addLibraries(const QString& libraryList);
    void setTitle(const QString& title);
    QString title() const;
    QString libraries() const;
    std::uint32_t helpTable() const { return helpTable_; }

    // The keys-help panel comes from the owner (its help handler).
    void setKeysHelpProvider(std::function<int()> provider);

    void showGeneralHelp();            // extended-help panel of the active window
    void showContents();               // every panel of the library list, by title
    void showKeysHelp();               // the panel the keys-help provider names
    void showHelpFor(std::uint32_t id);// panel of a control or menu item (subtable)
    void showPanel(int panel);

    void hide();
    void setViewerGeometry(const QRect& rect);

    // The viewer window while it exists, and the panel it shows (0 for
    // none or the contents); for tests and for the owner.
    QWidget* viewer() const;
    int shownPanel() const;

private:
    std::uint32_t helpTable_;
    QPointer<QWidget> parent_;
    QString title_;
    QString libraries_;
    std::function<int()> keysHelp_;
    QPointer<QWidget> viewer_;
    int shownPanel_ = 0;
};
