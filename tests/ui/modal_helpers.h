// Helpers of the widget tests that drive modal windows: acting on a window from inside its
// exec(), and reaching its buttons and labels by their form names.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace vorlath::test {

// Runs `action` on the first window of type T that is the active modal window, polling
// every 5 ms from the event loop of whatever exec() is running. A window that `action`
// leaves open is rejected afterwards, so a failed check cannot leave the test in exec().
template <typename T>
void whenModal(std::function<void(T*)> action) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (window == nullptr) return;
        poll->stop();
        poll->deleteLater();
        QPointer<T> guard = window;
        action(window);
        if (guard && guard->isVisible()) guard->done(QDialog::Rejected);
    });
    poll->start();
}

// The push button of `window` with the form name `name`; null when there is none.
inline QPushButton* button(QWidget* window, const char* name) {
    return window->findChild<QPushButton*>(QString::fromUtf8(name));
}

// Clicks the push button `buttonName` of `window`; fails the test when it is missing.
inline void click(QWidget* window, const char* buttonName) {
    QPushButton* found = button(window, buttonName);
    QVERIFY2(found != nullptr, buttonName);
    found->click();
}

// The text of the label `name` of `window`, or "<missing>".
inline QString labelText(QWidget* window, const char* name) {
    auto* label = window->findChild<QLabel*>(QString::fromUtf8(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

// True when all of `label`'s text shows: it is visible, its word-wrapped text fits its
// height, and no sibling button covers any part of it.
inline bool labelFitsAndIsUncovered(QLabel* label) {
    if (label == nullptr || !label->isVisible()) return false;
    if (label->heightForWidth(label->width()) > label->height()) return false;
    const QRect area = label->geometry();
    for (QPushButton* b :
         label->parentWidget()->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (b->isVisible() && b->geometry().intersects(area)) return false;
    }
    return true;
}

}  // namespace vorlath::test
