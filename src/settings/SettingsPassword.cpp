#include "ProgramSettings.h"

#include "bank/BankConnection.h"

// Linked into the programs beside Orvex (the bank tool, the gallery, the benchmarks, the tests):
// they unlock banks with the settings file beside them, or the environment's password, as Orvex
// does from its entry.
namespace {

const bool passwordGiven = [] {
    BankConnection::setPasswordSource([](QString *error) { return ProgramSettings().bankPassword(error); });
    return true;
}();

} // namespace
