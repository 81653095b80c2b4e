// The file layers and the documents on their own, with no window: what each
// read says of a file it cannot take, what each save leaves under a fault, and
// a document opened, changed, undone and saved.
#include "model_document.h"
#include "model_files.h"
#include "record_document.h"
#include "string_document.h"
#include "string_files.h"
#include "support/file_size_limit.h"
#include "support/qstring_print.h"
#include "support/test_files.h"
#include "target_model_files.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>
#include <functional>
#include <set>

namespace {

// The flushes to fail, counted from 1 while a FlushFaults lives.
std::set<int> failingFlushes;
// Counts every fsync call since the last FlushFaults was made, so an entry of 2 in the set fails
// the second flush.
int flushes = 0;

}  // namespace

// Stands in for the C library's fsync, so that a flush fails on cue.
extern "C" int fsync(int fd) {
    // The count goes up on every call, failing or not, and only listed calls fail with EIO. The
    // rest go to the kernel through syscall, since calling fsync here would call this function
    // again.
    if (failingFlushes.contains(++flushes)) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

// Sets the fault schedule for one scope. The constructor restarts the count and installs the
// failing set, and the destructor empties the set so that later flushes pass. Copying is deleted,
// so no copy's destructor can clear the schedule early.
struct FlushFaults {
    explicit FlushFaults(std::set<int> failing) {
        flushes = 0;
        failingFlushes = std::move(failing);
    }
    ~FlushFaults() { failingFlushes.clear(); }
    FlushFaults(const FlushFaults&) = delete;
    FlushFaults& operator=(const FlushFaults&) = delete;
};

using file_access::FileError;

// The message of a failed call, or "" when it worked.
template <typename Value>
QString Message(const file_access::FileResult<Value>& result) {
    // get_if gives null when the result holds the value, which yields the empty message.
    const auto* error = std::get_if<FileError>(&result);
    return error ? error->message : QString();
}
// Overload for calls whose result is an optional error, empty on success.
QString Message(const std::optional<FileError>& error) { return error ? error->message : QString(); }

class FileLayerTest : public testing::Test {
protected:
    // Writes the bytes into the test's temporary folder and returns the full path, ready to hand
    // to the call under test.
    QString Put(const QString& name, const std::string& bytes) {
        WriteBytes(folder_.filePath(name), bytes);
        return folder_.filePath(name);
    }
    QTemporaryDir folder_;
};

// Each case reads one bad input and compares the whole message, with %1 replaced by the temporary
// folder's path, so any change of wording fails here.
TEST_F(FileLayerTest, ReadsNameTheFileAndTheReason) {
    struct Case {
        const char* name;
        std::function<QString(const QString& folder)> read;  // the message
        const char* says;                                    // %1: the folder
    };
    // 73 bytes, one short of the 74 the expected message demands.
    Put("short.dat", std::string(73, '\1'));
    // A 13-byte string file whose first string, by the expected message, runs past the file's end.
    Put("bad.str", std::string("\x40\x00\x00\x00\x01\x00\x00\x00\x04\x00\x00\x00z", 13));
    // Filler bytes that the model reader takes as a node table lying far outside the 30-byte file.
    Put("bad.3dz", std::string(30, '\x7F'));
    QDir(folder_.path()).mkdir("folder.dat");
    const Case cases[] = {
        {"MissingRecord", [](const QString& f) { return Message(target_model::ReadRecordFile(f + "/none.dat")); },
         "Could not open %1/none.dat: No such file or directory"},
        {"FolderAsRecord", [](const QString& f) { return Message(target_model::ReadRecordFile(f + "/folder.dat")); },
         "Could not open %1/folder.dat: it is a folder, not a file."},
        {"ShortRecord", [](const QString& f) { return Message(target_model::ReadRecordFile(f + "/short.dat")); },
         "Could not read %1/short.dat: it is 73 bytes long, a target model file holds at least 74."},
        {"MissingTypeList", [](const QString& f) { return Message(target_model::ReadTypeListFile(f + "/Tartypes.txt")); },
         "Could not read the type list %1/Tartypes.txt: No such file or directory"},
        {"DamagedStringFile", [](const QString& f) { return Message(string_editor::ReadStringListFile(f + "/bad.str")); },
         "Could not read %1/bad.str: string 0 runs from byte 12 to byte 72, but the file has 13 bytes."},
        {"DamagedModel", [](const QString& f) { return Message(model_measure::ReadModelFile(f, "bad.3dz")); },
         "bad.3dz: the node table (32639 entries of 8 bytes from position 718075) ends at position 979186, but the file has 30 "
         "bytes."},
        {"MissingFolder", [](const QString& f) { return Message(model_measure::ListModelFiles(f + "/gone")); },
         "Could not list the folder %1/gone: No such file or directory"},
    };
    // The case name streamed after the check tells which row failed.
    for (const Case& c : cases) EXPECT_EQ(c.read(folder_.path()), QString(c.says).replace("%1", folder_.path())) << c.name;
}

// Every save under every fault reports it and leaves the file byte for byte.
TEST_F(FileLayerTest, SavesUnderFaultsLeaveTheFileAsItWas) {
    struct Save {
        const char* name;
        std::function<QString(const QString& path)> save;  // the message
    };
    const Save saves[] = {
        {"Patch",
         [](const QString& p) {
             // One record file saved in EachFile mode; the joined failures are the message, empty
             // when the save worked.
             return target_model::PatchRecordFiles({{p, std::nullopt, {}, {}, {}}}, target_model::PatchMode::EachFile)
                 .failures.join("");
         }},
        {"StringFile", [](const QString& p) { return Message(string_editor::SaveStringFile(p, {std::string(90, 'x')})); }},
        {"TextFile", [](const QString& p) { return Message(string_editor::SaveTextFile(p, {std::string(90, 'x')})); }}};
    // sizeLimit caps how far a file may grow while the save runs, making a write fail as on a full
    // disk. says is the ending the message must have, and an empty one matches any ending.
    struct Fault {
        const char* name;
        const char* target;
        rlim_t sizeLimit;  // 0: none
        const char* says;
    };
    // Two faults strike during the write, to an existing file and to a new one, and two before any
    // write can start: a missing folder and a target that is a folder.
    const Fault faults[] = {{"DiskFull", "existing.dat", 16, "The file is as it was."},
                            {"DiskFullNewFile", "new.dat", 16, "The file is as it was."},
                            {"FolderMissing", "missing/new.dat", 0, ""},
                            {"TargetIsAFolder", "folder.dat", 0, ""}};
    QDir(folder_.path()).mkdir("folder.dat");
    for (const Save& save : saves) {
        for (const Fault& fault : faults) {
            // Every save and fault pair starts from the same state: existing.dat rewritten with
            // known bytes, and no new.dat.
            const std::string old(40, '\x22');
            Put("existing.dat", old);
            QFile::remove(folder_.filePath("new.dat"));
            const QString path = folder_.filePath(fault.target);
            QString message;
            {
                // The limit is scoped to the save call alone.
                std::optional<FileSizeLimit> limit;
                if (fault.sizeLimit) limit.emplace(fault.sizeLimit);
                message = save.save(path);
            }
            // Every message must begin by naming the path it tried to save.
            EXPECT_TRUE(message.startsWith(QStringLiteral("Could not save %1: ").arg(path))) << save.name << fault.name;
            EXPECT_TRUE(message.endsWith(fault.says)) << message.toStdString();
            // existing.dat must be unchanged even when it was the target. No new.dat or leftover
            // file may remain, and the folder must hold exactly one file; entryList with
            // QDir::Files leaves folder.dat out of the count.
            EXPECT_EQ(ReadBytes(folder_.filePath("existing.dat")), old) << save.name << fault.name;
            EXPECT_FALSE(QFile::exists(folder_.filePath("new.dat"))) << save.name << fault.name;
            EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files).size(), 1) << save.name << fault.name;
        }
    }
}

// All or nothing: a write that fails after others worked puts those back, and
// the report says which files are as they were and which may not be.
TEST_F(FileLayerTest, AFailedWritePutsBackTheFilesWrittenBefore) {
    struct Case {
        const char* name;
        std::set<int> failing;  // flushes 1 and 2 end the first two writes, 3 and on put back
        const char* says;       // %1: the first file, %2 the second; each named once
    };
    // Each expected report names the failing second file first, then the first file; the third
    // file appears in neither.
    const Case cases[] = {
        {"SecondWrite",
         {2},
         "%2: the bytes could not be flushed to the disk (Input/output error). Put back what was written: "
         "%2, %1 are as they were."},
        {"SecondWriteAndEveryPutBack",
         {2, 3, 4},
         "%2: the bytes could not be flushed to the disk (Input/output error). Could not put back %2, %1, which may now hold "
         "the new header and record only in part."},
    };
    for (const Case& c : cases) {
        std::vector<target_model::RecordSave> saves;
        std::vector<std::string> before;
        for (const char* name : {"TMod001.dat", "TMod002.dat", "TMod003.dat"}) {
            // Each file holds 80 bytes of 3s. base is all 3s too, and changed differs from it only
            // at index 10.
            before.emplace_back(80, '\3');
            target_model::RecordBytes base{};
            base.fill(3);
            target_model::RecordBytes changed = base;
            changed[10] = 9;
            saves.push_back({Put(name, before.back()), base, changed, folder_.path(), {}});
        }
        target_model::PatchReport report;
        {
            // The fault schedule covers only the patch call and is cleared when the block ends.
            const FlushFaults faults(c.failing);
            report = target_model::PatchRecordFiles(saves, target_model::PatchMode::AllOrNothing);
        }
        // In AllOrNothing mode a failed write leaves no file counted as patched, not even the
        // first one written.
        EXPECT_TRUE(report.patched.empty()) << c.name;
        EXPECT_EQ(report.failures.join("\n"), "Could not save " + QString(c.says).arg(saves[0].path, saves[1].path))
            << c.name << report.failures.join("\n").toStdString();
        // Bytes are compared only when every put-back could flush; when put-backs fail, the files
        // may hold part of the new bytes.
        if (c.failing.size() == 1) {
            for (std::size_t i = 0; i < saves.size(); ++i) EXPECT_EQ(ReadBytes(saves[i].path), before[i]) << c.name << i;
        }
    }
}

// Read and Save give no error (a false result) on success, hence ASSERT_FALSE.
TEST_F(FileLayerTest, RecordDocumentOpensChangesAndSavesWithoutAWindow) {
    const QString path = Put("TMod001.dat", std::string(100, '\5'));
    target_model::RecordDocument document;
    ASSERT_FALSE(document.Read(path));
    target_model::RecordRow row = document.Row();
    // Column 20 is stored at byte 24 of the file, as the check after the save shows.
    row[20] = "9";
    document.WriteBack(row);
    EXPECT_TRUE(document.IsModified());
    // Undoing the only edit makes the document unmodified again; redo puts the 9 back before the
    // save.
    document.History().undo();
    EXPECT_FALSE(document.IsModified());
    document.History().redo();
    // With one field counted as still being typed, the save writes the stored row, but the
    // document stays modified until the pending count is zero.
    document.SetPendingFields(1);
    ASSERT_FALSE(document.Save(path));
    EXPECT_TRUE(document.IsModified());  // the typed value is not saved
    document.SetPendingFields(0);
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(ReadBytes(path)[24], 9);
    row[20] = "300";
    document.WriteBack(row);
    // The value 300 passes WriteBack and is refused only at save time, with the column's label and
    // the byte range in the message.
    EXPECT_EQ(Message(document.Save(path)), R"(Not saved: "20 UBYTE Score" holds "300", which is not a byte (0 to 255).)");
}

TEST_F(FileLayerTest, StringAndModelDocumentsOpenChangeAndSaveWithoutAWindow) {
    string_editor::StringDocument strings;
    // Read yields ReadFacts when the file opened, so holds_alternative checks success.
    ASSERT_TRUE(std::holds_alternative<string_editor::StringDocument::ReadFacts>(strings.Read(Put("names.txt", "a\r\nb\r\n"))));
    strings.StoreString(1, "b\rc");
    EXPECT_TRUE(strings.IsModified());
    EXPECT_EQ(Message(strings.SaveTextFile(folder_.filePath("out.txt"))), "");
    EXPECT_TRUE(strings.IsModified());  // the text form splits "b\rc" on reading
    // Only the string-file form leaves the document unmodified, and its path becomes the
    // document's path.
    EXPECT_EQ(Message(strings.SaveStringFile(folder_.filePath("out.str"))), "");
    EXPECT_FALSE(strings.IsModified());
    EXPECT_EQ(strings.Path(), folder_.filePath("out.str"));

    model_measure::ModelDocument model;
    // A one-node model file built in memory by the test helpers.
    Put("m.3dz", samples::Build3dz(1, {{1, 2, 3}}, {"\x07"}));
    ASSERT_FALSE(model.Open(folder_.path(), "m.3dz"));
    EXPECT_EQ(model.Model()->model.NodeCount, 1);
    // A failed open returns an error and drops the model opened before it.
    EXPECT_TRUE(model.Open(folder_.path(), "none.3dz"));
    EXPECT_FALSE(model.Model().has_value());
}

}  // namespace
