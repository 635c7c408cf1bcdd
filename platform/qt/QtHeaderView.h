#pragma once

#include <QHeaderView>

namespace platform::qt {

// The list's column header.
// Qt's header ignores every pointer position left of itself while a section
// is dragged, so a drag flung past its left end stopped where the last
// position inside it was, or did nothing at all. Such positions count as its
// left end instead.
class QtHeaderView final : public QHeaderView
{
    Q_OBJECT

public:
    explicit QtHeaderView(QWidget *parent);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
};

} // namespace platform::qt
