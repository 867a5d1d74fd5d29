#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

#include <sys/types.h>

// What the program reads of a bank file beside the engine: its identity and its first bytes.
// On Linux, closing any descriptor of a file drops every lock that the process holds on it; another
// program would then take our locks for gone, checkpoint the write-ahead log and delete it under
// our connections. So a file that a connection of this process holds is read only through one
// descriptor that stays open until the last of those connections has closed.
class BankFile final
{
public:
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        friend bool operator==(const Identity &, const Identity &) = default;
    };

    static constexpr int HeaderBytes = 16;

    // The file that the path names now; none when it names nothing.
    static std::optional<Identity> identify(const QString &path);
    // The first HeaderBytes bytes of the file the path names; empty when they cannot be read.
    static QByteArray header(const QString &path);

    // A connection's claim on its file, from just before the engine opens it until it is closed.
    class Hold final
    {
        Q_DISABLE_COPY(Hold)

    public:
        Hold() = default;
        Hold(const QString &path, const Identity &file);
        Hold(Hold &&other) noexcept;
        Hold &operator=(Hold &&other) noexcept;
        ~Hold();

        const std::optional<Identity> &file() const { return m_file; }
        // The file's first bytes as they were when the first claim on it was made.
        QByteArray firstHeader() const;

    private:
        std::optional<Identity> m_file;
    };
};
