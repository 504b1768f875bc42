#pragma once
// Reading zip archives from memory: the central directory, and one entry at a time, stored
// or deflated, with its CRC-32 and size checked and the output capped. No zip64, no
// encryption, no spanning: what the driver downloads use, and nothing an archive could use
// to make us write or allocate past a cap. Never throws; failures come back with a reason.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace brevanta {

struct ZipEntry {
    QString name;       // as stored (UTF-8 or, without the UTF-8 flag, Latin-1)
    quint16 method = 0; // 0 stored, 8 deflated
    quint16 flags = 0;
    quint16 made_by = 0; // high byte: host system (3 = Unix)
    quint32 crc32 = 0;
    quint32 compressed_size = 0;
    quint32 size = 0;
    quint32 external_attributes = 0;
    quint32 local_header_offset = 0;

    bool is_directory() const { return name.endsWith(u'/'); }
    // A Unix symbolic link (its data is the link's target).
    bool is_symlink() const;
};

// Entries of the central directory, in order. More than max_entries is a failure.
std::optional<QList<ZipEntry>> zip_entries(const QByteArray &archive, QString *error = nullptr,
                                           int max_entries = 10000);

// The data of one entry (from zip_entries of the same archive), checked against its CRC-32
// and size. An entry larger than max_size is refused before anything is unpacked.
std::optional<QByteArray> zip_extract(const QByteArray &archive, const ZipEntry &entry, qint64 max_size,
                                      QString *error = nullptr);

// True when the name stays inside the folder it is unpacked into: relative, no ".."
// component, no drive letter, no backslash, no NUL or other control character.
bool zip_entry_name_safe(const QString &name);

// Raw deflate (RFC 1951) of the whole input; more output than max_size is a failure.
std::optional<QByteArray> inflate_raw(const QByteArray &deflated, qint64 max_size, QString *error = nullptr);

// CRC-32 as zip and gzip use it.
quint32 crc32_of(const QByteArray &bytes, quint32 crc = 0);

} // namespace brevanta
