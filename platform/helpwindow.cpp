/*
 * Gives each frame a help instance, registered in a process-wide list, and installs one
 * application-wide event filter that turns F1 into a panel request. The filter finds the newest
 * instance owning the frame and takes the id of the highlighted menu item or focused control; the
 * instance maps that id through the binary help table and the frame's subtable to a panel number.
 * showPanel then reloads and parses each file of the library list, renders the first panel with
 * that number into a viewer window built on first use, and keeps a back history of pages. Panels
 * or files that cannot be found become message pages in the same viewer.
 */
#include "helpwindow.h"

#include "escapekey.h"
#include "geometry.h"
#include "helpfile.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

namespace {

std::uint32_t field(const QByteArray& bytes, qsizetype at)
{
    // One little-endian unsigned 16-bit field; the caller must leave two bytes at 'at', e.g. bytes
    // 0x34 0x12 give 0x1234.
    return std::uint32_t(std::uint8_t(bytes[at])) | (std::uint32_t(std::uint8_t(bytes[at + 1])) << 8);
}

QList<HelpWindow*>& liveHelpWindows()
{
    // Each HelpWindow appends itself in its constructor and removes itself in its destructor, so
    // the list holds live instances, oldest first.
    static QList<HelpWindow*> list;
    return list;
}

// The newest help instance of a frame.
HelpWindow* helpWindowOf(const QWidget* frame)
{
    const auto& list = liveHelpWindows();
    // Walking from the end returns the instance created last for the frame; a null frame matches
    // nothing.
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        if (frame && (*it)->owner() == frame)
            return *it;
    return nullptr;
}

// The frame a menu belongs to: the window of the first widget above it
// that is no menu, or the active window for a menu without a parent.
QWidget* frameOfMenu(QWidget* menu)
{
    // Submenus are skipped, so a nested menu resolves to the window of the menu bar or widget that
    // opened the chain.
    for (QWidget* w = menu->parentWidget(); w; w = w->parentWidget())
        if (!qobject_cast<QMenu*>(w))
            return w->window();
    return QApplication::activeWindow();
}

// Order of lookup: the action's own object id, then a nonzero unsigned data value, then, for a
// submenu entry, the id of its menu; nullopt for a null action or when none of these gives an id.
std::optional<std::uint32_t> actionId(const QAction* action)
{
    if (!action)
        return std::nullopt;
    if (auto id = HelpWindow::objectId(action))
        return id;
    bool ok = false;
    const std::uint32_t data = action->data().toUInt(&ok);
    if (ok && data)
        return data;
    if (action->menu())
        return HelpWindow::objectId(action->menu());
    return std::nullopt;
}

// F1 anywhere in the program: the help instance of the frame shows the
// panel of the highlighted menu item or of the control with the focus.
class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Only plain F1, with the keypad flag allowed, is handled; every other event passes on
        // untouched.
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        try {
            // No exception is let out of the filter into Qt's event dispatch; a failure just
            // leaves the event to its receiver.
            return handle(widget);
        } catch (...) {
            return false; // help must never take the program down
        }
    }

private:
    static bool handle(QWidget* widget)
    {
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            HelpWindow* help = helpWindowOf(frameOfMenu(menu));
            if (!help)
                return false;
            const auto menuId = HelpWindow::objectId(menu);
            // Nothing highlighted (a menu opened with the mouse): the menu's own help.
            auto item = actionId(menu->activeAction());
            // menuId may be nullopt as well; showItem then falls back to general help.
            if (!item)
                item = menuId;
            // Both ids have already been read from the menu as it stood with its highlight; the
            // event is consumed, so the menu does not act on F1 itself.
            closePopups();
            showItem(help, menuId, item);
            return true;
        }
        if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
            HelpWindow* help = helpWindowOf(bar->window());
            if (!help)
                return false;
            // There is no menu id here, so a menu bar item is looked up only under the frame's
            // window id.
            showItem(help, std::nullopt, actionId(bar->activeAction()));
            return true;
        }
        // A key event that a control ignores travels up to its parents;
        // answer it once, where it started: at the focus widget, or at a
        // window that has none.
        QWidget* frame = widget->window();
        // An F1 that a line edit ignores also reaches its group box and then the window; only the
        // call where the widget is the focus widget (or a window without one) goes on.
        const bool atFocus = widget == frame->focusWidget() || (widget == frame && !frame->focusWidget());
        if (!atFocus)
            return false;
        HelpWindow* help = helpWindowOf(frame);
        if (!help)
            return false;
        std::optional<std::uint32_t> item;
        // The first widget with an id, from the focus widget up to and including the frame, gives
        // the item, so an unnamed child gets the help of a named container.
        for (QWidget* w = widget; w && !item; w = w == frame ? nullptr : w->parentWidget())
            item = HelpWindow::objectId(w);
        showItem(help, std::nullopt, item);
        return false; // the control's own help handling goes on
    }

    static void showItem(HelpWindow* help, std::optional<std::uint32_t> menuId, std::optional<std::uint32_t> item)
    {
        // A pop-up menu with a row of its own in the help table is the active window.
        if (menuId && item && help->extendedPanel(*menuId)) {
            if (auto panel = help->itemPanel(*menuId, *item)) {
                help->showPanel(*panel);
                return;
            }
        }
        if (item)
            help->showHelpFor(*item);
        else
            help->showGeneralHelp();
    }

    static void closePopups()
    {
        // One popup is closed per pass, newest first; the bound of 16 keeps the loop finite if a
        // popup does not go away when closed.
        for (int guard = 0; guard < 16; ++guard) {
            QWidget* popup = QApplication::activePopupWidget();
            if (!popup)
                break;
            popup->close();
        }
    }
};

void installKeyFilter()
{
    // The QPointer notices a filter deleted along with its application, so a later application
    // gets one of its own; there is one filter per application, and without an application nothing
    // is installed.
    static QPointer<HelpKeyFilter> filter;
    if (filter || !qApp)
        return;
    filter = new HelpKeyFilter(qApp);
    qApp->installEventFilter(filter);
}

QString quoted(const QString& s)
{
    return QStringLiteral("\u201c%1\u201d").arg(s);
}

struct LoadedFile {
    QString name;
    HelpFile file;
    QString problem; // why it is not there
};

// One entry per listed name, in list order, holding either a parsed file or a problem text; files
// are read anew on each call, so an edited file shows on the next page.
QList<LoadedFile> loadLibraries(const QString& libraries)
{
    QList<LoadedFile> out;
    for (const QString& name : splitLibraryList(libraries)) {
        LoadedFile lf;
        lf.name = name;
        const QString path = findHelpFile(name);
        if (path.isEmpty()) {
            const QStringList dirs = helpSearchPath();
            lf.problem = QStringLiteral("The help file %1 was not found. Searched: %2.")
                             .arg(quoted(name),
                                  dirs.isEmpty() ? QStringLiteral("no directory") : dirs.join(QStringLiteral(", ")));
        } else {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
                lf.problem
                    = QStringLiteral("The help file %1 could not be read: %2.").arg(quoted(path), f.errorString());
            else
                lf.file = parseHelpText(QString::fromUtf8(f.readAll()), path);
        }
        out.append(lf);
    }
    return out;
}

} // namespace

// The QObject parent makes the frame delete this instance with itself; the shared F1 filter is
// installed on the first construction.
HelpWindow::HelpWindow(std::uint32_t helpTable, HelpTables tables, QWidget* parentWnd)
    : QObject(parentWnd), helpTable_(helpTable), tables_(std::move(tables)), parent_(parentWnd)
{
    liveHelpWindows().append(this);
    installKeyFilter();
}

HelpWindow::~HelpWindow()
{
    liveHelpWindows().removeAll(this);
    // The viewer is a top-level child of parent_, not of this object, so it is deleted here
    // explicitly; if the frame has already deleted it, the QPointer is null and delete does
    // nothing.
    delete viewer_.data();
}

void HelpWindow::addLibraries(const QString& libraryList)
{
    const QString list = libraryList.trimmed();
    if (list.isEmpty())
        return;
    // Lists accumulate with one blank between them, so files added later are searched after
    // earlier ones.
    libraries_ = libraries_.isEmpty() ? list : libraries_ + QLatin1Char(' ') + list;
}

void HelpWindow::setTitle(const QString& title)
{
    title_ = title;
    // An open viewer is retitled at once; otherwise ensureViewer applies the title when it builds
    // the window.
    if (viewer_)
        viewer_->setWindowTitle(title_.isEmpty() ? QStringLiteral("Help") : title_);
}

QString HelpWindow::title() const
{
    return title_;
}
QString HelpWindow::libraries() const
{
    return libraries_;
}

void HelpWindow::setKeysHelpProvider(std::function<int()> provider)
{
    keysHelp_ = std::move(provider);
}

std::optional<std::uint32_t> HelpWindow::objectId(const QObject* object)
{
    if (!object)
        return std::nullopt;
    bool ok = false;
    // The "resourceId" property wins over the object name; zero or a non-number gives no id, e.g.
    // object name "1200" gives 1200 and "okButton" gives nullopt.
    const QVariant prop = object->property("resourceId");
    if (prop.isValid()) {
        const std::uint32_t id = prop.toUInt(&ok);
        if (ok && id)
            return id;
    }
    const std::uint32_t id = object->objectName().toUInt(&ok);
    if (ok && id)
        return id;
    return std::nullopt;
}

// Records of the help table up to its zero record.
QList<HelpWindow::TableRecord> HelpWindow::tableRecords() const
{
    // 6-byte records: window id, subtable id, extended panel. A trailing partial record is
    // ignored, and a missing table function or unknown id gives no records.
    const QByteArray bytes = tables_.table ? tables_.table(helpTable_) : QByteArray();
    QList<TableRecord> records;
    for (qsizetype at = 0; at + 6 <= bytes.size(); at += 6) {
        const TableRecord r {field(bytes, at), field(bytes, at + 2), field(bytes, at + 4)};
        if (r.windowId == 0 && r.subtable == 0 && r.extendedPanel == 0)
            break;
        records.append(r);
    }
    return records;
}

std::optional<int> HelpWindow::subtablePanel(std::uint32_t subtable, std::uint32_t itemId) const
{
    const QByteArray bytes = tables_.subtable ? tables_.subtable(subtable) : QByteArray();
    // 4-byte records: item id, panel; the first record with the item's id wins.
    for (qsizetype at = 0; at + 4 <= bytes.size(); at += 4) {
        const std::uint32_t id = field(bytes, at);
        const std::uint32_t panel = field(bytes, at + 2);
        if (id == 0 && panel == 0)
            break;
        if (id == itemId)
            return int(panel);
    }
    return std::nullopt;
}

std::optional<int> HelpWindow::extendedPanel(std::uint32_t windowId) const
{
    // The first row for the window decides, and an extended panel of 0 still counts as found.
    for (const TableRecord& r : tableRecords())
        if (r.windowId == windowId)
            return int(r.extendedPanel);
    return std::nullopt;
}

std::optional<int> HelpWindow::itemPanel(std::uint32_t windowId, std::uint32_t itemId) const
{
    // Only the first row for the window is used; when its subtable lacks the item, later rows for
    // the same window are not tried.
    for (const TableRecord& r : tableRecords())
        if (r.windowId == windowId)
            return subtablePanel(r.subtable, itemId);
    return std::nullopt;
}

// The owner frame's id when the table has a row for it; otherwise the
// table's first row, so that a frame without an id still gets its help.
std::uint32_t HelpWindow::activeWindowId() const
{
    const auto own = objectId(parent_);
    if (own && extendedPanel(*own))
        return *own;
    const QList<TableRecord> records = tableRecords();
    if (!records.isEmpty())
        return records.first().windowId;
    // With an empty table the owner's own id, or 0, is used, and lookups under it then find
    // nothing.
    return own.value_or(0);
}

void HelpWindow::showGeneralHelp()
{
    const std::uint32_t id = activeWindowId();
    // With the owner named "100" and a row {100, 5, 40}, the id is 100 and panel 40 is shown.
    if (const auto panel = extendedPanel(id)) {
        showPanel(*panel);
        return;
    }
    showMessagePage(QStringLiteral("Help table %1 gives no general help for window %2.").arg(helpTable_).arg(id));
}

void HelpWindow::showHelpFor(std::uint32_t id)
{
    if (const auto panel = itemPanel(activeWindowId(), id)) {
        showPanel(*panel);
        return;
    }
    showGeneralHelp(); // an item without a panel of its own
}

void HelpWindow::showKeysHelp()
{
    if (!keysHelp_) {
        showMessagePage(QStringLiteral("No keys help is defined for this window."));
        return;
    }
    // The provider's number goes straight to showPanel, so an unknown panel yields the message
    // page.
    showPanel(keysHelp_());
}

void HelpWindow::showPanel(int panel)
{
    // The first file of the list that has the panel wins, as showContents lists it.
    const QList<LoadedFile> files = loadLibraries(libraries_);
    for (const LoadedFile& lf : files) {
        if (const HelpPanel* p = lf.file.panel(panel)) {
            showPage(p->title.toHtmlEscaped(), helpPanelBodyHtml(*p), true);
            shownPanel_ = panel;
            shownFile_ = lf.name;
            // Set after showPage, which has already pushed the previous current_ onto the history.
            current_ = {panel, false};
            hasCurrent_ = true;
            return;
        }
    }
    QStringList lines;
    if (files.isEmpty())
        lines << QStringLiteral("No help file is named for this help window.");
    for (const LoadedFile& lf : files)
        lines << (lf.problem.isEmpty()
                      ? QStringLiteral("The help file %1 has no panel %2.").arg(quoted(lf.name)).arg(panel)
                      : lf.problem);
    showMessagePage(QStringLiteral("Help panel %1 cannot be shown.\n").arg(panel) + lines.join(QLatin1Char('\n')));
}

void HelpWindow::showContents()
{
    QString body;
    const QList<LoadedFile> files = loadLibraries(libraries_);
    if (files.isEmpty())
        body += QStringLiteral("<p>No help file is named for this help window.</p>");
    QList<int> listed;
    for (const LoadedFile& lf : files) {
        if (!lf.problem.isEmpty()) {
            body += QStringLiteral("<p>") + lf.problem.toHtmlEscaped() + QStringLiteral("</p>\n");
            continue;
        }
        body += QStringLiteral("<ul>\n");
        for (const HelpPanel& p : lf.file.panels) {
            if (listed.contains(p.number))
                continue; // an earlier file of the list shows this number
            listed << p.number;
            body += QStringLiteral("<li><a href=\"panel:%1\">%2</a></li>\n").arg(p.number).arg(p.title.toHtmlEscaped());
        }
        body += QStringLiteral("</ul>\n");
    }
    // Showing the contents again while they are shown adds no history entry.
    showPage(QStringLiteral("Contents"), body, !(hasCurrent_ && current_.contents));
    shownPanel_ = 0;
    shownFile_.clear();
    current_ = {0, true};
    hasCurrent_ = true;
}

void HelpWindow::showMessagePage(const QString& text)
{
    QString body;
    for (const QString& line : text.split(QLatin1Char('\n')))
        body += QStringLiteral("<p>") + line.toHtmlEscaped() + QStringLiteral("</p>\n");
    showPage(QStringLiteral("Help is not available"), body, true);
    shownPanel_ = 0;
    shownFile_.clear();
    // A message page is never made current, so the page after it does not push it onto the
    // history.
    hasCurrent_ = false;
}

void HelpWindow::ensureViewer()
{
    if (viewer_)
        return;
    auto* w = new QWidget(parent_, Qt::Window);
    w->setObjectName(QStringLiteral("helpViewer"));
    w->setWindowTitle(title_.isEmpty() ? QStringLiteral("Help") : title_);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* buttons = new QHBoxLayout;
    auto* contents = new QPushButton(QStringLiteral("&Contents"), w);
    auto* back = new QPushButton(QStringLiteral("&Back"), w);
    auto* keys = new QPushButton(QStringLiteral("&Keys"), w);
    auto* close = new QPushButton(QStringLiteral("C&lose"), w);
    back->setObjectName(QStringLiteral("helpBack"));
    contents->setObjectName(QStringLiteral("helpContents"));
    keys->setObjectName(QStringLiteral("helpKeys"));
    for (QPushButton* b : {contents, back, keys, close})
        b->setAutoDefault(false);
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(keys);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    auto* browser = new QTextBrowser(w);
    // The browser follows no link itself; "panel:N" anchors go through linkActivated to showPanel.
    browser->setOpenLinks(false);
    layout->addWidget(browser, 1);
    connect(browser, &QTextBrowser::anchorClicked, this, &HelpWindow::linkActivated);
    connect(contents, &QPushButton::clicked, this, [this] { showContents(); });
    connect(back, &QPushButton::clicked, this, &HelpWindow::goBack);
    connect(keys, &QPushButton::clicked, this, [this] { showKeysHelp(); });
    connect(close, &QPushButton::clicked, w, &QWidget::hide);
    // Escape closes the viewer, as its "C&lose" does.
    closeOnEscape(w, [w] { w->hide(); });
    // A geometry set before the viewer existed is applied now; otherwise a 620×520 client is
    // fitted to the screen's available area.
    if (geometry_.isValid())
        placeFrame(w, geometry_);
    else
        fitOnScreen(w, QSize(620, 520));
    viewer_ = w;
    browser_ = browser;
}

void HelpWindow::showPage(const QString& titleHtml, const QString& bodyHtml, bool remember)
{
    ensureViewer();
    // The page being left is pushed only when the caller asks for it and a current page exists.
    if (remember && hasCurrent_)
        history_.append(current_);
    browser_->setHtml(QStringLiteral("<h2>") + titleHtml + QStringLiteral("</h2>\n") + bodyHtml);
    // The buttons are found by the object names given in ensureViewer.
    if (auto* back = viewer_->findChild<QPushButton*>(QStringLiteral("helpBack")))
        back->setEnabled(!history_.isEmpty());
    // Only an owner with a help handler has keys help to give.
    if (auto* keys = viewer_->findChild<QPushButton*>(QStringLiteral("helpKeys")))
        keys->setEnabled(bool(keysHelp_));
    viewer_->show();
    viewer_->raise();
}

void HelpWindow::linkActivated(const QUrl& url)
{
    if (url.scheme() != QLatin1String("panel"))
        return;
    bool ok = false;
    // The path of "panel:60" is "60"; a non-number shows nothing.
    const int panel = url.path().toInt(&ok);
    if (ok)
        showPanel(panel);
}

void HelpWindow::goBack()
{
    if (history_.isEmpty())
        return;
    const Page page = history_.takeLast();
    // With hasCurrent_ false, showPage pushes nothing, so the history only shrinks; if the panel
    // is no longer found, a message page shows and nothing becomes current.
    hasCurrent_ = false; // the page we leave is not remembered again
    if (page.contents)
        showContents();
    else
        showPanel(page.panel);
    if (auto* back = viewer_ ? viewer_->findChild<QPushButton*>(QStringLiteral("helpBack")) : nullptr)
        back->setEnabled(!history_.isEmpty());
}

void HelpWindow::hide()
{
    if (viewer_)
        viewer_->hide();
}

void HelpWindow::setViewerGeometry(const QRect& rect)
{
    // Kept so a viewer built later gets it; an existing viewer is moved at once.
    geometry_ = rect;
    if (viewer_)
        placeFrame(viewer_, rect);
}

QWidget* HelpWindow::viewer() const
{
    return viewer_;
}
int HelpWindow::shownPanel() const
{
    return shownPanel_;
}
QString HelpWindow::shownFile() const
{
    return shownFile_;
}
QString HelpWindow::shownText() const
{
    // Empty while no viewer has been built, or after it has been deleted.
    return browser_ ? browser_->toPlainText() : QString();
}
