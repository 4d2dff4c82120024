#include "buttonrow.h"

#include <QHBoxLayout>
#include <QPushButton>

ButtonRow::ButtonRow(std::uint32_t id, QWidget* parent, int height, int margin, int spacing)
    : QWidget(parent), row_(new QHBoxLayout(this))
{
    if (id != 0) // a row that is a single button's strip has no id of its own
        setObjectName(QString::number(id));
    if (height > 0)
        setFixedHeight(height);
    row_->setContentsMargins(margin, margin, margin, margin);
    row_->setSpacing(spacing);
    row_->addStretch(1);
}

QPushButton* ButtonRow::addButton(std::uint32_t id, const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::number(id));
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    // Before the closing stretch, so the buttons stay together on the left.
    row_->insertWidget(row_->count() - 1, button, fill_ ? 1 : 0);
    connect(button, &QPushButton::clicked, this, [this, id] {
        if (command_)
            command_(id);
    });
    return button;
}

void ButtonRow::setCommandHandler(Command onCommand)
{
    command_ = std::move(onCommand);
}

void ButtonRow::fillWidth()
{
    fill_ = true;
    const int last = row_->count() - 1;
    row_->setStretch(last, 0);
    for (int i = 0; i < last; ++i)
        row_->setStretch(i, 1);
}
