#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What a bank says, apart from a candidate's ticks: two banks with the same digest ask the
// same questions with the same answers, explanations and exhibits.
struct BankContent final
{
    QByteArray digest;
    int ticks = 0; // Yes marks in the response tables

    static std::optional<BankContent> read(const QString &path, QString *error);
};
