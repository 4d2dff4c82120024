#include "buttonrow.h"

#include <QHBoxLayout>
#include <QPushButton>

ButtonRow::ButtonRow(std::uint32_t id, QWidget* parent, int height, int margin, int spacing)
    : QWidget(parent), row_(new QHBoxLayout(this))
{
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
    row_->insertWidget(row_->count() - 1, button);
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
