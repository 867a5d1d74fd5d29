#pragma once

#include "ClassSeat.h"

#include <QString>

#include <functional>
#include <memory>

// Loads the classroom module from modules/ beside the program and makes a seat with it; nothing,
// with `error` set to a line for the candidate, where the module cannot be loaded.
std::unique_ptr<ClassSeat> loadClassSeat(AttemptOutbox &outbox, const QString &server,
                                         std::function<void(const QString &)> tell, QString *error);
