#pragma once
// The one source of "today" and "now"; tests and scripted runs can pin it.
#include <QDate>
#include <QDateTime>

namespace kb::Clock {

QDateTime now();
QDate today();
int currentYear();

// Pins the clock to a fixed moment; an invalid value returns to the system clock.
void setFixed(const QDateTime &moment);

} // namespace kb::Clock
