/*
 * Packs one file into a cabinet archive, lists an archive's entries and unpacks one chosen entry.
 * For writing, libgcab builds the whole archive in a memory stream, whose passing bytes WriteWatch
 * parses for block sizes; the result goes to disk through QSaveFile at the end. Listing and
 * extracting both start with load(), which parses the directory through a stream wrapped around
 * the archive file. Progress counts uncompressed source bytes when writing, but positions in the
 * archive file when reading. When libgcab fails on an archive, its header is read again to find a
 * clearer message.
 */
#include "cabinet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStorageInfo>
#include <QtEndian>

#include <libgcab.h>

#include <memory>

// libgcab reports no byte progress of its own, so the streams it writes to and reads from are
// memory streams that watch the bytes passing through.
namespace {

// The state lasts from one feed() to the next because a write may end anywhere, even inside a
// block header. `progress` must point to a function object before feed() completes a header; that
// object may be empty.
struct WriteWatch {
    qint64 next = 0;   // position where the next data block header starts or continues
    QByteArray header; // the part of a data block header seen so far
    qint64 skip = 0;   // compressed bytes of the current block still to pass
    qint64 done = 0;
    qint64 total = 0;
    const kb::Cabinet::Progress *progress = nullptr;

    // Follows the data blocks (8-byte header: checksum, compressed and uncompressed size) as
    // they are written one after the other; the header written last at the start is ignored.
    void feed(qint64 pos, const char *data, qint64 n) {
        // A write is parsed when it continues exactly where the last one ended. Bytes from
        // elsewhere would be misread as block sizes and throw off the counts that follow.
        if (pos != next)
            return;
        next = pos + n;
        qint64 i = 0;
        while (i < n) {
            // Compressed data is passed over unread. With skip at 1000 and 600 bytes left in this
            // write, 600 are taken and 400 stay for the next call.
            if (skip > 0) {
                const qint64 take = std::min(skip, n - i);
                skip -= take;
                i += take;
                continue;
            }
            header.append(data[i++]);
            if (header.size() < 8)
                continue;
            // Little-endian. The cast to quint8 comes first because plain char may be signed, and
            // a byte such as 0x80 would otherwise turn negative.
            const auto u16 = [&](int at) {
                return quint16(quint8(header[at])) | quint16(quint8(header[at + 1])) << 8;
            };
            // A header giving 1000 compressed and 32768 uncompressed bytes lets the next 1000
            // bytes pass and raises `done` by 32768 at once, before the block's data has gone by.
            skip = u16(4);
            done += u16(6);
            header.clear();
            if (*progress)
                (*progress)(std::min(done, total), total);
        }
    }
};

// `progress` may be null, as list() wants no reports; kb_cab_in_read therefore tests the pointer
// as well as the function behind it.
struct ReadWatch {
    qint64 total = 0;
    const kb::Cabinet::Progress *progress = nullptr;
};

} // namespace

G_BEGIN_DECLS

struct KbCabOut {
    // GObject needs the parent instance as first member: the casts between this type and its
    // stream base rely on both having the same address.
    GMemoryOutputStream parent;
    // Borrowed from write(), where the watch is a local declared before the stream and so
    // destroyed after it.
    WriteWatch *watch;
};
struct KbCabOutClass {
    GMemoryOutputStreamClass parent_class;
};
G_DEFINE_TYPE(KbCabOut, kb_cab_out, G_TYPE_MEMORY_OUTPUT_STREAM)

static gssize kb_cab_out_write(GOutputStream *stream, const void *buffer, gsize count,
                               GCancellable *cancellable, GError **error) {
    // The position is taken before the write moves it on; feed() needs to know where the bytes
    // begin.
    const goffset pos = g_seekable_tell(G_SEEKABLE(stream));
    const gssize n =
        G_OUTPUT_STREAM_CLASS(kb_cab_out_parent_class)->write_fn(stream, buffer, count, cancellable, error);
    KbCabOut *self = reinterpret_cast<KbCabOut *>(stream);
    // The count really written is passed on, not the count asked for, so that after a short write
    // `next` still matches the stream's position.
    if (n > 0 && self->watch)
        self->watch->feed(pos, static_cast<const char *>(buffer), n);
    return n;
}

static void kb_cab_out_init(KbCabOut *self) {
    self->watch = nullptr;
}

// With just write_fn replaced, buffer growth and seeking stay with the memory stream.
static void kb_cab_out_class_init(KbCabOutClass *klass) {
    G_OUTPUT_STREAM_CLASS(klass)->write_fn = kb_cab_out_write;
}

// A seekable stream over the archive file that reports how far reading has come; the archive is
// read as libgcab asks for it, never loaded whole.
struct KbCabIn {
    GInputStream parent;
    // An owned reference, released in finalize. `watch` is borrowed and stays null until load()
    // has parsed the directory.
    GInputStream *base;
    ReadWatch *watch;
};
struct KbCabInClass {
    GInputStreamClass parent_class;
};
// Declared ahead because the type definition below names it, while its body needs the functions
// further down.
static void kb_cab_in_seekable_init(GSeekableIface *iface);
G_DEFINE_TYPE_WITH_CODE(KbCabIn, kb_cab_in, G_TYPE_INPUT_STREAM,
                        G_IMPLEMENT_INTERFACE(G_TYPE_SEEKABLE, kb_cab_in_seekable_init))

static gssize kb_cab_in_read(GInputStream *stream, void *buffer, gsize count, GCancellable *cancellable,
                             GError **error) {
    KbCabIn *self = reinterpret_cast<KbCabIn *>(stream);
    const gssize n = g_input_stream_read(self->base, buffer, count, cancellable, error);
    // The value reported is the position in the archive file, so it can go back after a seek. It
    // is capped at the size measured when the archive was loaded.
    if (n > 0 && self->watch && self->watch->progress && *self->watch->progress && self->watch->total > 0)
        (*self->watch->progress)(
            std::min<qint64>(g_seekable_tell(G_SEEKABLE(self->base)), self->watch->total),
            self->watch->total);
    return n;
}

// Closing passes on to the file stream, but its reference is kept until finalize.
static gboolean kb_cab_in_close(GInputStream *stream, GCancellable *cancellable, GError **error) {
    return g_input_stream_close(reinterpret_cast<KbCabIn *>(stream)->base, cancellable, error);
}

static goffset kb_cab_in_tell(GSeekable *seekable) {
    return g_seekable_tell(G_SEEKABLE(reinterpret_cast<KbCabIn *>(seekable)->base));
}

static gboolean kb_cab_in_can_seek(GSeekable *) {
    return TRUE;
}

// This stream keeps no position of its own: tell, seek and read share that of the file stream and
// cannot drift apart.
static gboolean kb_cab_in_seek(GSeekable *seekable, goffset offset, GSeekType type, GCancellable *cancellable,
                               GError **error) {
    return g_seekable_seek(G_SEEKABLE(reinterpret_cast<KbCabIn *>(seekable)->base), offset, type, cancellable,
                           error);
}

static gboolean kb_cab_in_can_truncate(GSeekable *) {
    return FALSE;
}

// GIO expects a failing call to set the error as well, so a caller that did not ask can_truncate
// first still gets a reason.
static gboolean kb_cab_in_truncate(GSeekable *, goffset, GCancellable *, GError **error) {
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED, "read only");
    return FALSE;
}

static void kb_cab_in_seekable_init(GSeekableIface *iface) {
    iface->tell = kb_cab_in_tell;
    iface->can_seek = kb_cab_in_can_seek;
    iface->seek = kb_cab_in_seek;
    iface->can_truncate = kb_cab_in_can_truncate;
    iface->truncate_fn = kb_cab_in_truncate;
}

static void kb_cab_in_finalize(GObject *object) {
    KbCabIn *self = reinterpret_cast<KbCabIn *>(object);
    if (self->base)
        g_object_unref(self->base);
    // The parent's finalize comes last, since the instance must not be used after it.
    G_OBJECT_CLASS(kb_cab_in_parent_class)->finalize(object);
}

static void kb_cab_in_init(KbCabIn *self) {
    self->base = nullptr;
    self->watch = nullptr;
}

static void kb_cab_in_class_init(KbCabInClass *klass) {
    G_INPUT_STREAM_CLASS(klass)->read_fn = kb_cab_in_read;
    G_INPUT_STREAM_CLASS(klass)->close_fn = kb_cab_in_close;
    G_OBJECT_CLASS(klass)->finalize = kb_cab_in_finalize;
}

G_END_DECLS

namespace kb::Cabinet {
namespace {

struct GObjectDeleter {
    void operator()(gpointer p) const {
        if (p)
            g_object_unref(p);
    }
};
// Owns exactly one reference; a pointer that is merely borrowed must not be put in here.
template <class T> using GPtr = std::unique_ptr<T, GObjectDeleter>;

// One holder may serve several calls in a row only while each has succeeded, because GLib wants
// `error` to be null on entry. The callers here return at the first failure.
struct GErrorHolder {
    GError *error = nullptr;
    ~GErrorHolder() {
        if (error)
            g_error_free(error);
    }
    QString text() const {
        return error ? QString::fromUtf8(error->message) : QStringLiteral("unbekannter Fehler");
    }
};

QString nativePath(const QString &path) {
    return QDir::toNativeSeparators(path);
}

QString readError(const QString &archive, const QString &detail) {
    return QStringLiteral("Die Sicherungsdatei\n%1\nkann nicht gelesen werden:\n%2")
        .arg(nativePath(archive), detail);
}

// A German sentence for what is wrong with the file as a whole, found from its header: no
// cabinet at all, or shorter than the size its header gives. Empty when neither.
QString shapeProblem(const QString &archive) {
    // A file that cannot be opened gives an empty result too, and libraryError() then falls back
    // to its general sentence.
    QFile f(archive);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = f.read(12);
    if (!head.startsWith("MSCF"))
        return QStringLiteral(
            "Die Datei ist kein Cabinet-Archiv und damit keine Sicherungsdatei von KADERBLATT.");
    if (head.size() < 12)
        return QStringLiteral("Die Sicherungsdatei ist unvollständig: sie endet schon im Kopf des Archivs.");
    const qint64 declared = qFromLittleEndian<quint32>(head.constData() + 8);
    // The directory of entries: names one after the other from the offset the header gives.
    const QByteArray start = head + f.read(36 - head.size());
    // Names are compared byte by byte, so only identical spellings count as repeated here;
    // extract() deals with those differing in letter case. This check precedes the one for length,
    // so a repeated name is reported first.
    if (start.size() == 36) {
        const quint32 filesAt = qFromLittleEndian<quint32>(start.constData() + 16);
        const quint16 files = qFromLittleEndian<quint16>(start.constData() + 28);
        QSet<QByteArray> seen;
        if (f.seek(filesAt))
            for (quint16 i = 0; i < files; ++i) {
                // In a cut-off file the entries simply end here, and the size comparison below
                // names the cause.
                if (f.read(16).size() != 16)
                    break;
                QByteArray name;
                char c = 0;
                // The limit of 256 bytes keeps a name without its closing zero from being read on
                // to the end of the file.
                while (name.size() < 256 && f.getChar(&c) && c != 0)
                    name += c;
                if (seen.contains(name))
                    return QStringLiteral(
                               "Sie enthält die Datei %1 mehrmals und wird deshalb nicht verwendet.")
                        .arg(QString::fromUtf8(name));
                seen.insert(name);
            }
    }
    // Only a file that is too short is reported; extra bytes after the declared size are accepted.
    if (f.size() < declared)
        return QStringLiteral(
                   "Die Sicherungsdatei ist unvollständig: sie hat nur %1 der %2 Bytes, die ihr Kopf "
                   "angibt. Vielleicht wurde sie nicht ganz kopiert.")
            .arg(f.size())
            .arg(declared);
    return {};
}

// The library's own text comes after a German sentence.
QString libraryError(const QString &archive, const QString &libraryText) {
    QString sentence = shapeProblem(archive);
    if (sentence.isEmpty())
        sentence = QStringLiteral("Das Archiv ist beschädigt.");
    return readError(archive, sentence + QStringLiteral("\n\n(") + libraryText + u')');
}

// Loads a whole archive into a watched memory stream and parses its directory.
struct Loaded {
    GPtr<GCabCabinet> cabinet;
    GPtr<KbCabIn> stream;
    std::unique_ptr<ReadWatch> watch;
};

// `progress` is kept as a pointer, so the caller's function must outlive the returned object; null
// means no reports. Failures to open the file carry the system's reason, while failures to parse
// it go through libraryError().
Result<std::shared_ptr<Loaded>> load(const QString &archivePath, const Progress *progress) {
    QFile probe(archivePath);
    if (!probe.open(QIODevice::ReadOnly))
        return Status::failure(readError(archivePath, probe.errorString()), probe.errorString());
    probe.close();

    auto loaded = std::make_shared<Loaded>();
    loaded->watch = std::make_unique<ReadWatch>();
    loaded->watch->total = QFileInfo(archivePath).size();
    loaded->watch->progress = progress;
    GPtr<GFile> file(g_file_new_for_path(QFile::encodeName(archivePath).constData()));
    GErrorHolder err;
    GFileInputStream *base = g_file_read(file.get(), nullptr, &err.error);
    if (!base)
        return Status::failure(readError(archivePath, err.text()), err.text());
    loaded->stream.reset(static_cast<KbCabIn *>(g_object_new(kb_cab_in_get_type(), nullptr)));
    // The reference from g_file_read() passes to the stream without another ref; finalize gives it
    // back.
    loaded->stream->base = G_INPUT_STREAM(base);
    loaded->cabinet.reset(gcab_cabinet_new());

    if (!gcab_cabinet_load(loaded->cabinet.get(), G_INPUT_STREAM(loaded->stream.get()), nullptr, &err.error))
        return Status::failure(libraryError(archivePath, err.text()), err.text());
    // Reading the entries is what the progress shows; the directory is read before.
    loaded->stream->watch = loaded->watch.get();
    return loaded;
}

// The pointers returned are borrowed and hold only as long as the cabinet. g_slist_free() releases
// the list cells, not the files in them.
QList<GCabFile *> filesOf(GCabCabinet *cabinet) {
    QList<GCabFile *> result;
    GPtrArray *folders = gcab_cabinet_get_folders(cabinet);
    for (guint i = 0; i < folders->len; ++i) {
        GSList *files = gcab_folder_get_files(GCAB_FOLDER(g_ptr_array_index(folders, i)));
        for (GSList *l = files; l; l = l->next)
            result << GCAB_FILE(l->data);
        g_slist_free(files);
    }
    return result;
}

// The entry is identified by its address, not its name. This object must live until the extraction
// call returns, as it is handed over by pointer.
struct ExtractChoice {
    GCabFile *wanted;
    QByteArray extractName;
};

gboolean chooseEntry(GCabFile *file, gpointer data) {
    auto *choice = static_cast<ExtractChoice *>(data);
    if (file != choice->wanted)
        return FALSE;
    // A fixed plain name: nothing that the archive says can lead the file elsewhere.
    gcab_file_set_extract_name(file, choice->extractName.constData());
    return TRUE;
}

} // namespace

Status write(const QString &archivePath, const QString &sourceFile, const QString &entryName,
             const Progress &progress) {
    const auto writeError = [&](const QString &detail) {
        return Status::failure(
            QStringLiteral("Die Sicherungsdatei\n%1\nkonnte nicht geschrieben werden. Die Daten "
                           "und eine ältere Sicherungsdatei gleichen Namens bleiben unverändert."
                           "\n\n%2")
                .arg(nativePath(archivePath), detail));
    };
    const QFileInfo source(sourceFile);
    if (!source.isFile())
        return writeError(QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(nativePath(sourceFile)));

    GPtr<GFile> gsource(g_file_new_for_path(QFile::encodeName(sourceFile).constData()));
    const QByteArray name = entryName.toUtf8();
    GPtr<GCabFile> entry(gcab_file_new_with_file(name.constData(), gsource.get()));
    GPtr<GCabFolder> folder(gcab_folder_new(GCAB_COMPRESSION_MSZIP));
    GPtr<GCabCabinet> cabinet(gcab_cabinet_new());
    GErrorHolder err;
    if (!gcab_folder_add_file(folder.get(), entry.get(), FALSE, nullptr, &err.error) ||
        !gcab_cabinet_add_folder(cabinet.get(), folder.get(), &err.error))
        return writeError(err.text());

    WriteWatch watch;
    // The name counts in UTF-8 bytes, so an umlaut adds two. With a name of 8 bytes the first
    // block header is expected at 36 + 8 + 16 + 8 + 1 = 69.
    watch.next = 36 + 8 + 16 + name.size() + 1; // header, one folder, one file entry with its name
    watch.total = source.size();
    watch.progress = &progress;
    // Without a realloc function a GMemoryOutputStream cannot grow; the destroy function frees the
    // buffer together with the stream, so `data` below is valid only while `out` lives.
    GPtr<KbCabOut> out(static_cast<KbCabOut *>(g_object_new(kb_cab_out_get_type(), "realloc-function",
                                                            g_realloc, "destroy-function", g_free, nullptr)));
    out->watch = &watch;
    if (!gcab_cabinet_write_simple(cabinet.get(), G_OUTPUT_STREAM(out.get()), nullptr, nullptr, nullptr,
                                   &err.error))
        return writeError(err.text());
    GMemoryOutputStream *memory = G_MEMORY_OUTPUT_STREAM(out.get());
    const char *data = static_cast<const char *>(g_memory_output_stream_get_data(memory));
    // The data size is the furthest position written, not the allocated size, and going back to
    // write the header does not reduce it.
    const qint64 size = qint64(g_memory_output_stream_get_data_size(memory));

    // A full drive is told as such: the file system's own text is often no help there.
    const QStorageInfo volume(QFileInfo(archivePath).absolutePath());
    // An unknown free space is negative and skips the check. The margin is 64 KB: an archive of
    // 1000000 bytes needs 1065536 free, shown as 976 + 64 = 1040 KB. An older archive's space does
    // not count, as it stays until the commit.
    if (volume.isValid() && volume.bytesAvailable() >= 0 && volume.bytesAvailable() < size + 64 * 1024)
        return writeError(
            QStringLiteral("Auf dem Ziellaufwerk ist nicht genug Platz frei (frei: %1 KB, "
                           "benötigt: %2 KB).")
                .arg(QString::number(volume.bytesAvailable() / 1024), QString::number(size / 1024 + 64)));
    // Written beside the target under another name and renamed when complete.
    QSaveFile target(archivePath);
    if (!target.open(QIODevice::WriteOnly))
        return writeError(u"Die Datei kann dort nicht angelegt werden.\n(" + target.errorString() + u')');
    // After a short write commit() is not reached, and QSaveFile discards its temporary file when
    // destroyed.
    if (target.write(data, size) != size || !target.commit())
        return writeError(
            u"Beim Schreiben ist ein Fehler aufgetreten; vielleicht ist das Ziellaufwerk voll.\n(" +
            target.errorString() + u')');
    if (progress)
        progress(watch.total, watch.total);
    return Status::success();
}

// Names and sizes are those the archive's directory declares; no entry is unpacked to verify them.
Result<QList<Entry>> list(const QString &archivePath) {
    const Result<std::shared_ptr<Loaded>> loaded = load(archivePath, nullptr);
    if (!loaded.ok())
        return loaded.status();
    QList<Entry> entries;
    for (GCabFile *f : filesOf(loaded.value()->cabinet.get()))
        entries << Entry{QString::fromUtf8(gcab_file_get_name(f)), qint64(gcab_file_get_size(f))};
    return entries;
}

Status extract(const QString &archivePath, const QString &entryName, const QString &targetFile,
               const Progress &progress) {
    const Result<std::shared_ptr<Loaded>> loaded = load(archivePath, &progress);
    if (!loaded.ok())
        return loaded.status();
    GCabCabinet *cabinet = loaded.value()->cabinet.get();

    // Only the last part of the target path goes in here; its folder is passed to the extraction
    // separately, and together they give `targetFile`.
    ExtractChoice choice{nullptr, QFile::encodeName(QFileInfo(targetFile).fileName())};
    // The loop does not stop at the first match, because a second one must lead to refusal. For
    // entries "A.db" and "a.db" the message about letter case appears, for "A.db" twice the one
    // about repetition.
    for (GCabFile *f : filesOf(cabinet)) {
        if (QString::fromUtf8(gcab_file_get_name(f)).compare(entryName, Qt::CaseInsensitive) != 0)
            continue;
        // Which of two such entries would be the data is anybody's guess.
        if (choice.wanted &&
            QString::fromUtf8(gcab_file_get_name(f)) == QString::fromUtf8(gcab_file_get_name(choice.wanted)))
            return Status::failure(
                readError(archivePath, u"Sie enthält die Datei " + entryName +
                                           u" mehrmals und wird deshalb nicht verwendet."));
        if (choice.wanted)
            return Status::failure(readError(
                archivePath, u"Sie enthält mehrere Dateien " + entryName +
                                 u", die sich nur in der Groß- und Kleinschreibung unterscheiden, und wird "
                                 u"deshalb nicht verwendet."));
        choice.wanted = f;
    }
    if (!choice.wanted)
        return Status::failure(readError(archivePath, u"Sie enthält keine Datei " + entryName + u'.'));
    // The entry's declared size bounds what the reader writes.
    const qint64 declared = qint64(gcab_file_get_size(choice.wanted));
    // Exactly 512 MB is still accepted. The size shown is rounded up, so one byte more reads as
    // 513 MB and not as 512 being larger than 512.
    if (declared > maxEntryBytes)
        return Status::failure(readError(
            archivePath, QStringLiteral("Die Datei %1 ist mit %2 MB größer als die zulässigen %3 MB.")
                             .arg(entryName, QString::number((declared + 1024 * 1024 - 1) / (1024 * 1024)),
                                  QString::number(maxEntryBytes / (1024 * 1024)))));

    // An existing target is given up only after the checks above have passed; a refusal leaves it
    // untouched. From here on, failures remove the target so that no partial file remains.
    QFile::remove(targetFile);
    GPtr<GFile> dir(g_file_new_for_path(QFile::encodeName(QFileInfo(targetFile).absolutePath()).constData()));
    GErrorHolder err;
    if (!gcab_cabinet_extract_simple(cabinet, dir.get(), chooseEntry, &choice, nullptr, &err.error)) {
        QFile::remove(targetFile);
        return Status::failure(libraryError(archivePath, err.text()), err.text());
    }
    // Success from the library is not taken as proof: the file on disk must have the size the
    // directory declared.
    if (QFileInfo(targetFile).size() != qint64(gcab_file_get_size(choice.wanted))) {
        QFile::remove(targetFile);
        return Status::failure(readError(archivePath, u"Die Datei " + entryName + u" ist unvollständig."));
    }
    return Status::success();
}

} // namespace kb::Cabinet
