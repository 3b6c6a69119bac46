/*
 * Wraps event delivery in a try block, so that what a handler throws ends as a report instead of
 * unwinding into Qt's event loop. The receiver's class and the event type are noted before
 * delivery and turned into text only after a failure.
 */
#include "sharedwindows/guardedapplication.h"

#include "core/errorreport.h"

#include <QEvent>
#include <QMetaEnum>

#include <cstdio>
#include <exception>

namespace fl {

namespace {

// "QPushButton, MouseButtonRelease": what was being delivered when it failed.
QString deliveryContext(const QMetaObject* receiverClass, QEvent::Type type) {
    // valueToKey returns null for a value without an enumerator, such as an event type registered
    // at run time; the context then shows its number.
    const char* typeName = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
    return QStringLiteral("%1, %2").arg(QLatin1String(receiverClass->className()),
                                        typeName ? QLatin1String(typeName)
                                                 : QString::number(int(type)));
}

} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    if (!receiver || !event)
        return QApplication::notify(receiver, event); // Qt's own warning
    // Taken before delivery: a handler may release its receiver before it throws.
    const QMetaObject* receiverClass = receiver->metaObject();
    // Copied for the same reason: the event may no longer be readable once a handler has thrown.
    const QEvent::Type type = event->type();
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        const QString context = deliveryContext(receiverClass, type);
        if (m_report)
            m_report->report(error, context);
        else
            std::fprintf(stderr, "furrowline: %s: %s\n", qPrintable(context), error.what());
    } catch (...) {
        const QString context = deliveryContext(receiverClass, type);
        if (m_report)
            m_report->reportUnknown(context);
        else
            std::fprintf(stderr, "furrowline: %s: unknown error\n", qPrintable(context));
    }
    // Reached only after a caught exception; a normal delivery has already returned Qt's own
    // result.
    return false;
}

} // namespace fl
