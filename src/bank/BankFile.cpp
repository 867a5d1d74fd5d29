#include "BankFile.h"

#include <QFile>
#include <QHash>

#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Key = std::pair<quint64, quint64>;

Key keyOf(const BankFile::Identity &file)
{
    return {quint64(file.device), quint64(file.inode)};
}

// The files that connections of this process hold, each with the descriptor that reads it.
struct Held {
    int claims = 0;
    int descriptor = -1;
    QByteArray firstHeader;
};

// Never destroyed: connections kept for the run may close as the program's statics go.
QHash<Key, Held> &heldFiles()
{
    static auto *files = new QHash<Key, Held>;
    return *files;
}

QByteArray readHeader(int descriptor)
{
    QByteArray bytes(BankFile::HeaderBytes, '\0');
    const ssize_t read = ::pread(descriptor, bytes.data(), size_t(bytes.size()), 0);
    return read == BankFile::HeaderBytes ? bytes : QByteArray();
}

} // namespace

std::optional<BankFile::Identity> BankFile::identify(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return Identity{status.st_dev, status.st_ino};
}

QByteArray BankFile::header(const QString &path)
{
    const std::optional<Identity> file = identify(path);
    if (!file)
        return {};
    if (const auto it = heldFiles().constFind(keyOf(*file)); it != heldFiles().constEnd())
        return it->descriptor >= 0 ? readHeader(it->descriptor) : QByteArray();
    // Nobody here holds it: a descriptor of our own may come and go.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    struct stat status {};
    const bool same = ::fstat(descriptor, &status) == 0 && Identity{status.st_dev, status.st_ino} == *file;
    const QByteArray bytes = same ? readHeader(descriptor) : QByteArray();
    ::close(descriptor);
    return bytes;
}

BankFile::Hold::Hold(const QString &path, const Identity &file)
    : m_file(file)
{
    Held &held = heldFiles()[keyOf(file)];
    if (held.claims++ > 0)
        return;
    // The first claim opens the descriptor that every later read of the file goes through.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (descriptor >= 0 && ::fstat(descriptor, &status) == 0 && Identity{status.st_dev, status.st_ino} == file) {
        held.descriptor = descriptor;
        held.firstHeader = readHeader(descriptor);
    } else if (descriptor >= 0) {
        ::close(descriptor); // another file by now: before any connection holds it, so harmless
    }
}

BankFile::Hold::Hold(Hold &&other) noexcept
    : m_file(std::exchange(other.m_file, std::nullopt))
{
}

BankFile::Hold &BankFile::Hold::operator=(Hold &&other) noexcept
{
    if (this != &other) {
        Hold old(std::move(*this));
        m_file = std::exchange(other.m_file, std::nullopt);
    }
    return *this;
}

BankFile::Hold::~Hold()
{
    if (!m_file)
        return;
    auto &files = heldFiles();
    const auto it = files.find(keyOf(*m_file));
    if (it == files.end() || --it->claims > 0)
        return;
    // The last connection to the file has closed: no lock of ours is left to lose.
    if (it->descriptor >= 0)
        ::close(it->descriptor);
    files.erase(it);
}

QByteArray BankFile::Hold::firstHeader() const
{
    return m_file ? heldFiles().value(keyOf(*m_file)).firstHeader : QByteArray();
}
