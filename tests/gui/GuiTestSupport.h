#pragma once

// Helpers for driving the real window in-process.
#include "forms/Application.h"
#include "forms/Control.h"
#include "qt/QtBackend.h"
#include "qt/QtControlPeer.h"
#include "qt/QtFormPeer.h"
#include "qt/QtTreeView.h"
#include "tree/BaseVirtualTree.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <functional>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The application object on the Qt backend, as the program's entry makes it.
inline std::unique_ptr<TApplication> QtApplication()
{
    return std::make_unique<TApplication>(std::make_unique<platform::qt::QtBackend>());
}

inline QWidget *WidgetOf(const TControl *control)
{
    auto *peer = control ? dynamic_cast<platform::qt::QtControlPeer *>(control->Peer()) : nullptr;
    return peer ? peer->Widget() : nullptr;
}

inline platform::qt::QtTreeView *ViewOf(const TControl *tree)
{
    return static_cast<platform::qt::QtTreeView *>(WidgetOf(tree));
}

inline platform::qt::QtFormPeer *FormPeerOf(const TControl *form)
{
    return dynamic_cast<platform::qt::QtFormPeer *>(form->Peer());
}

// A row of the list in the view's pixels: the tree's node height.
inline int RowHeight(const TBaseVirtualTree *tree)
{
    return tree->DefaultNodeHeight();
}

// The rows of which some part is in sight in the tree's view.
inline int RowsInSight(const TBaseVirtualTree *tree)
{
    const int h = RowHeight(tree);
    return (ViewOf(tree)->viewport()->height() + h - 1) / h;
}

// What `widget` shows on the screen now, as the window system has it, once
// pending paints are done (a grab() would paint it afresh instead).
inline QImage OnScreen(const QWidget *widget)
{
    QApplication::processEvents();
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    return widget->screen()
        ->grabWindow(widget->window()->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Counts, while it lives, the events sent to `watched` (the application: to
// every object) that `counts` picks.
class EventCounter final : public QObject
{
public:
    using Pick = std::function<bool(QObject *receiver, QEvent *event)>;
    EventCounter(QObject *watched, Pick counts) : watched_(watched), counts_(std::move(counts))
    {
        watched_->installEventFilter(this);
    }
    ~EventCounter() override { watched_->removeEventFilter(this); }
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        count += counts_(receiver, event);
        return false;
    }
    int count = 0;

private:
    QObject *watched_;
    Pick counts_;
};

// Answers every error box that opens while it lives: records its text and
// closes it, so that a modal box can never hang a test.
class ErrorBoxWatcher
{
public:
    ErrorBoxWatcher()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(w);
                if (box && box->isVisible() && box->objectName() == "ErrorBox") {
                    texts_.push_back(box->text().toStdString());
                    box->done(QMessageBox::Ok);
                }
            }
        });
        timer_.start();
    }

    const std::vector<std::string> &Texts() const noexcept { return texts_; }

private:
    QTimer timer_;
    std::vector<std::string> texts_;
};

// True where CI=true: there every prerequisite of every test is installed
// (scripts/install-deps.sh), so a missing one is a broken set-up.
inline bool InContinuousIntegration()
{
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

// Windows that are on screen now, error boxes aside.
inline int VisibleWindows()
{
    int count = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMessageBox *>(w))
            ++count;
    return count;
}

// Runs one Qt Test class on the offscreen platform (unless another one is
// asked for), with windows that stay until the test closes them. The
// offscreen screen is a large one (3840x2160, still 1920x1080 at scale 2)
// rather than the default 800x600, where the window would be fitted onto the
// screen and not be where and as large as it asks.
template <class TestClass> int RunGuiTest(int argc, char **argv)
{
    QTemporaryFile screens;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        if (!screens.open() ||
            screens.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 3840,)"
                          R"( "height": 2160, "logicalDpi": 96, "logicalBaseDpi": 96}]})") < 0 ||
            !screens.flush())
            return 1;
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toUtf8());
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TestClass test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace testing_support

// Skips the case when `available` is false, with `what` naming what is
// missing; under CI=true that fails it instead.
#define PHONEBOOK_REQUIRE(available, what)                                                                   \
    do {                                                                                                     \
        if (!(available)) {                                                                                  \
            if (testing_support::InContinuousIntegration())                                                  \
                QFAIL(what " is missing, and CI=true promises every prerequisite");                          \
            QSKIP(what " is missing");                                                                       \
        }                                                                                                    \
    } while (false)
