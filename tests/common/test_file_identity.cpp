// A file's identity as the journals and records store it (common/file_safety/file_identity.h): its text form
// byte for byte, what it accepts back, and what it matches.
#include "common/file_safety/file_identity.h"

#include <gtest/gtest.h>

namespace {

// Builds an entry that exists and is a regular file, with the identity fields set directly.
os::EntryInfo entry(quint64 device, quint64 inode, qint64 size, qint64 changedNs)
{
    os::EntryInfo info;
    info.exists = info.file = true;
    info.device = device;
    info.inode = inode;
    info.size = size;
    info.changedNs = changedNs;
    return info;
}

// The full form is device:inode:size:change time in nanoseconds, the short form only device:inode,
// and an entry that does not exist writes "-"; a negative change time keeps its sign.
TEST(FileIdentity, TextFormAsTheJournalsHoldIt)
{
    const os::EntryInfo info = entry(2049, 131074, 8192, 1733990400123456789);
    EXPECT_EQ(common::FileIdentity::of(info).text(), "2049:131074:8192:1733990400123456789");
    EXPECT_EQ(common::FileIdentity::of(info, true).text(), "2049:131074");
    EXPECT_EQ(common::FileIdentity::of(info).inode().text(), "2049:131074");
    EXPECT_EQ(common::FileIdentity::of(os::EntryInfo{}).text(), "-");
    EXPECT_EQ(common::FileIdentity::of(entry(1, 2, 0, -5)).text(), "1:2:0:-5");
}

// Every accepted text must write back to the same text. Refused are three or five fields, leading
// zeros, a plus sign, a negative device, inode or size, a device past 18446744073709551615, blanks
// and letters; only the last field may be negative.
TEST(FileIdentity, ReadsBackOnlyWhatItWrites)
{
    struct Case {
        const char* text;
        bool read;
    };
    for (const Case& c : {Case{"-", true}, Case{"2049:131074", true}, Case{"2049:131074:8192:1733990400123456789", true},
                          Case{"1:2:0:-5", true}, Case{"18446744073709551615:1", true}, Case{"", false},
                          Case{"2049", false}, Case{"2049:131074:8192", false}, Case{"1:2:3:4:5", false},
                          Case{"007:1", false}, Case{"+7:1", false}, Case{"-7:1", false}, Case{"1:2:-3:4", false},
                          Case{"18446744073709551616:1", false}, Case{"1: 2", false}, Case{"a:b", false}}) {
        const std::optional<common::FileIdentity> read = common::FileIdentity::parse(QString::fromLatin1(c.text));
        EXPECT_EQ(read.has_value(), c.read) << c.text;
        if (read) {
            EXPECT_EQ(read->text(), QString::fromLatin1(c.text)) << c.text;
        }
    }
}

// A full identity matches only when device, inode, size and change time are all equal; the inode
// form ignores size and time. An empty identity matches nothing, and an entry that does not exist
// matches no identity.
TEST(FileIdentity, MatchesTheSameEntryUnchanged)
{
    const os::EntryInfo info = entry(2049, 131074, 8192, 1000);
    const common::FileIdentity whole = common::FileIdentity::of(info);
    EXPECT_TRUE(whole.matches(info));
    EXPECT_FALSE(whole.matches(entry(2049, 131074, 8193, 1000)));   // written since
    EXPECT_FALSE(whole.matches(entry(2049, 131074, 8192, 1001)));   // touched since
    EXPECT_FALSE(whole.matches(entry(2050, 131074, 8192, 1000)));   // another disk
    EXPECT_TRUE(whole.inode().matches(entry(2049, 131074, 1, 2)));  // the entry alone: still written
    EXPECT_FALSE(whole.inode().matches(entry(2049, 131075, 1, 2)));
    EXPECT_FALSE(whole.matches(os::EntryInfo{}));
    EXPECT_FALSE(common::FileIdentity{}.matches(info));
    EXPECT_TRUE(common::FileIdentity::parse("-")->none());
}

}  // namespace
