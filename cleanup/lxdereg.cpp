#include "lxreg.h"

#include "geometry.h"
#include "profile.h"

#include <QIcon>

#include <exception>

namespace {
QIcon iconGroup(std::uint32_t id)
{
    QIcon icon;
    for (int size : {16, 32})
        icon.addFile(QStringLiteral(":/lxdereg/%1/%2.png").arg(id).arg(size));
    return icon;
}
} // namespace

RegisterWindow::RegisterWindow() : mle(this)
{
    setObjectName(QString::number(lxreg::window));
    setWindowTitle(QStringLiteral("Lexorin Windows 95/NT Deregister"));
    mle.setObjectName(QString::number(lxreg::report));
    setCentralWidget(&mle);
    setWindowIcon(iconGroup(lxreg::windowIcon));

    // Frame's upper left corner 10 pixels in from the desktop's, right edge at
    // 80 per cent of its width; the bottom stays where the default placement
    // put it.
    const QRect desk = desktopRect();
    const int right = static_cast<int>(desk.width() * 0.8);
    const int bottom = frameGeometry().height();
    placeFrame(this, QRect(desk.topLeft() + QPoint(10, 10), QSize(right - 10, bottom - 10)));

    mle.setReadOnly(true);
    mle.setFocus();
    show();

    mle.appendPlainText(QStringLiteral("***Lexorin Deregistration Utility***"));
    deleteStore("LXRNWMST.INI", QStringLiteral("Lexorin user mistakes"));
    deleteStore("LXRNWLVL.INI", QStringLiteral("Lexorin word levels"));
    deleteStore("LXRNWSCO.INI", QStringLiteral("Lexorin user scores"));
    mle.appendPlainText(QString());
    mle.appendPlainText(complete_ ? QStringLiteral("Deregistration complete")
                                  : QStringLiteral("Deregistration incomplete"));
}

RegisterWindow::~RegisterWindow() = default;

// A store that is not there is deleted as well, and nothing is made for
// it; once the last store has gone, so has the file. A store that fails is
// reported with the cause and the file; the others are still deleted.
void RegisterWindow::deleteStore(const char* storeName, const QString& what)
{
    const QString name = QString::fromLatin1(storeName);
    try {
        Profile::deleteProfile(name);
        mle.appendPlainText(what + QStringLiteral(" deleted from Windows registry"));
    } catch (const std::exception& e) {
        complete_ = false;
        mle.appendPlainText(what + QStringLiteral(" could not be deleted: ") + QString::fromUtf8(e.what()));
    }
}
