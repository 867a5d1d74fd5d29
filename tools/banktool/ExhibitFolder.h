#pragma once

#include <QString>

// The exhibit pictures that travel with a bank: every .png under a folder, by relative path.
class ExhibitFolder final
{
public:
    // Copies each picture whose copy is missing or differs; `copied` counts them.
    static bool copyPictures(const QString &from, const QString &to, int *copied, QString *error);
};
