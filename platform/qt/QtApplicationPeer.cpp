/*
 * Runs the program's Qt event loop, ends it on request and shows modal error boxes; loop_ and
 * quit_ together make a quit request count whether it comes during the loop or before it.
 */
#include "qt/QtApplicationPeer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>

namespace platform::qt {

void QtApplicationPeer::RunLoop()
{
    // Quitting a QEventLoop that is not yet running has no effect, so Quit leaves an early request
    // in quit_; it is used up here, and a later RunLoop runs normally.
    if (quit_) {
        quit_ = false;
        return;
    }
    QEventLoop loop;
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
    quit_ = false;
}

void QtApplicationPeer::Quit()
{
    if (loop_)
        loop_->quit();
    else
        quit_ = true;
}

void QtApplicationPeer::ShowErrorBox(const std::string &title, const std::string &message)
{
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title), QString::fromStdString(message),
                    QMessageBox::Ok);
    box.setObjectName("ErrorBox");
    box.exec();
}

std::string QtApplicationPeer::ProgramName() const
{
    return QCoreApplication::applicationName().toStdString();
}

} // namespace platform::qt
