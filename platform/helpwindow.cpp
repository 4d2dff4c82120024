// Placeholder until the help viewer lands: records requests, shows nothing.
#include "helpwindow.h"

#include <QWidget>

HelpWindow::HelpWindow(std::uint32_t helpTable, QWidget* parentWnd) : helpTable_(helpTable), parent_(parentWnd) {}
HelpWindow::~HelpWindow() = default;
void HelpWindow::addLibraries(const QString& libraryList) { libraries_ = libraryList; }
void HelpWindow::setTitle(const QString& title) { title_ = title; }
QString HelpWindow::title() const { return title_; }
QString HelpWindow::libraries() const { return libraries_; }
void HelpWindow::setKeysHelpProvider(std::function<int()> provider) { keysHelp_ = std::move(provider); }
void HelpWindow::showGeneralHelp() {}
void HelpWindow::showContents() {}
void HelpWindow::showKeysHelp() { shownPanel_ = keysHelp_ ? keysHelp_() : 0; }
void HelpWindow::showHelpFor(std::uint32_t) {}
void HelpWindow::showPanel(int panel) { shownPanel_ = panel; }
void HelpWindow::hide() {}
void HelpWindow::setViewerGeometry(const QRect&) {}
QWidget* HelpWindow::viewer() const { return viewer_; }
int HelpWindow::shownPanel() const { return shownPanel_; }
