// The update list: sizes, dates, names, and which entries an update takes.
#include <gtest/gtest.h>

#include "toolbox/Rounding.h"
#include "update/FtpCodes.h"
#include "update/TransferProgress.h"
#include "update/UpdateList.h"

namespace varnel {
namespace {

TEST(UpdateListNumbers, SizesReadAsTheListWritesThem) {
    const struct {
        const char* text;
        std::int64_t size;
    } cases[] = {
        {"1 024", 1024}, {"12.5", 12}, {"13.5", 14}, {"0", 0},  {"", 0},       {"abc", 0},
        {"-5", -5},      {"1e3", 1000}, {" 7 kB", 7}, {"2.51", 3}, {"+4", 4}, {"0.5", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(ReadListNumber(c.text)), c.size) << c.text;
}

TEST(UpdateListDates, FormsOfTheListAndTheStamp) {
    const auto at = [](const char* text) { return ReadUpdateDate(text); };
    ASSERT_TRUE(at("03/15/2024"));
    EXPECT_EQ(*at("03/15/2024 10:30:00") - *at("03/15/2024"), 10 * 3600 + 30 * 60);
    EXPECT_EQ(*at("3/5/2024 1:02 PM") - *at("3/5/2024"), 13 * 3600 + 2 * 60);
    EXPECT_EQ(*at("3/5/2024 12:00 AM"), *at("3/5/2024"));
    EXPECT_EQ(at("2024-03-15 10:30:00"), at("03/15/2024 10:30:00"));
    EXPECT_EQ(*at("03/01/2024") - *at("02/28/2024"), 2 * 86400);  // a leap year
    // Two-digit years: 00 to 29 are this century, 30 to 99 the last.
    EXPECT_EQ(at("1/5/01"), at("01/05/2001"));
    EXPECT_EQ(at("03/15/29 10:30"), at("03/15/2029 10:30"));
    EXPECT_EQ(at("12/31/30"), at("12/31/1930"));
    for (const char* bad : {"", "garbage", "13/01/2024", "02/30/2023", "03/15/202", "03/15/2024 25:00",
                            "2024-03-15x", "03/15/2024 10:30 XM", "2024-03-15 10:30 PM", "2/29/01"})
        EXPECT_FALSE(at(bad)) << bad;
    // The stamp reads back as the time it was written from, across the
    // whole range of years, leap days and century years among them.
    for (const char* stamp : {"12/31/1999 23:59:59", "01/01/0001 00:00:00", "12/31/9999 23:59:59",
                              "02/29/2000 12:00:00", "02/29/2024 00:00:01", "03/01/1900 00:00:00"}) {
        const std::optional<UpdateTime> t = at(stamp);
        ASSERT_TRUE(t) << stamp;
        EXPECT_EQ(FormatUpdateDate(*t), stamp);
        EXPECT_EQ(ReadUpdateDate(FormatUpdateDate(*t)), t);
    }
    // A stored stamp of an earlier update keeps its place among the list's
    // dates: times count in seconds from the first day of year 1.
    EXPECT_EQ(*at("01/02/0001"), 2 * 86400);
    EXPECT_EQ(*at("01/01/1970"), (719162 + 1) * 86400LL);
    EXPECT_FALSE(at("02/29/1900"));
}

TEST(UpdateListNames, OnlyPlainFileNamesAreFetched) {
    for (const char* good : {"Prices.zip", "www.prices.zip", "a", "prices_2024-03.tar.gz"})
        EXPECT_TRUE(IsPlainArchiveName(good)) << good;
    for (const char* bad : {"", "../x.zip", "sub/x.zip", "C:\\x.zip", "..", ".hidden", "a..b", "x y.zip",
                            "-rf", "x\\y.zip"})
        EXPECT_FALSE(IsPlainArchiveName(bad)) << bad;
}

TEST(UpdateListEntries, TakesTheNewerUsableEntriesInListOrder) {
    const std::string list =
        "\xEF\xBB\xBF[Files]\r\n"
        "; a comment line is skipped\r\n"
        "; a comment = with an equals sign is read, and has no comma\r\n"
        "File1=\\Prices.zip, 03/15/2024 10:30:00, 1 024\r\n"
        "File2=Old.zip, 01/01/2020, 10\r\n"
        "File3= www.zip ,03/15/2024 10:30:01,  2 048 \n"
        "File4=NoSize.zip, 03/15/2024\n"
        "File5=NoComma.zip\n"
        "File6=Zero.zip, 04/01/2024, 0\n"
        "File7=Negative.zip, 04/01/2024, -5\n"
        "File8=BadDate.zip, 2024/40/40, 10\n"
        "File9=../evil.zip, 04/01/2024, 10\n"
        "File10=sub/x.zip, 04/01/2024, 10\n"
        "File11=C:\\x.zip, 04/01/2024, 10\n"
        "File12=, 04/01/2024, 10\n"
        "File13=Exact.zip, 03/15/2024 10:30:00, 10\n"
        "File14=Sum.zip, 04/02/2024, 30, sha256=" + std::string(64, 'A') + "\n"
        "File15=Other.zip, 04/02/2024, 30, md5=abc\n"
        "File16=Prices.zip, 04/05/2024, 4096\n"
        "File17=Prices.zip, 04/04/2024, 8\n"
        "File18=Short.zip, 4/6/24, 12\n"
        "File19=BadSum.zip, 04/02/2024, 30, sha256=abc\n"
        "File20=Ctl\x01.zip, 04/02/2024, 30\n"
        "File21=/abs.zip, 01/01/2020, 30\n";
    const UpdateTime last = *ReadUpdateDate("03/15/2024 10:30:00");
    const UpdateListReading reading = ReadUpdateList(list, last - 1);
    const std::vector<UpdateEntry>& taken = reading.taken;
    std::vector<std::string> names;
    for (const UpdateEntry& e : taken) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Prices.zip", "www.zip", "Exact.zip", "Sum.zip", "Other.zip",
                                               "Short.zip"}));
    ASSERT_EQ(taken.size(), 6u);
    // A name listed twice is taken once, with its newest entry.
    EXPECT_EQ(taken[0].size, 4096);
    EXPECT_EQ(FormatUpdateDate(taken[0].date), "04/05/2024 00:00:00");
    EXPECT_EQ(taken[1].size, 2048);
    EXPECT_EQ(taken[3].sha256, std::string(64, 'a'));
    // Fields after the size other than a digest are ignored.
    EXPECT_EQ(taken[4].size, 30);
    EXPECT_EQ(taken[4].sha256, "");
    EXPECT_EQ(FormatUpdateDate(taken[5].date), "04/06/2024 00:00:00");
    // What would have been fetched but is refused is named with the reason;
    // an old entry is not (File21), nor one without a size (File4, File6).
    std::vector<std::string> refused;
    for (const RefusedEntry& r : reading.refused) refused.push_back(r.name + ": " + r.reason);
    EXPECT_EQ(refused, (std::vector<std::string>{
                           "Negative.zip: its size is not one the update accepts",
                           "BadDate.zip: its date cannot be read",
                           "../evil.zip: not a plain file name",
                           "sub/x.zip: not a plain file name",
                           "C:\\x.zip: not a plain file name",
                           "BadSum.zip: its sha256 is not 64 hexadecimal digits",
                           "Ctl\\x01.zip: not a plain file name",
                       }));
    EXPECT_EQ(reading.entries, 19);
    // An entry dated exactly at the stamp is not newer; a second later is.
    const std::vector<UpdateEntry> after = ReadUpdateList(list, last).taken;
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after[0].name, "www.zip");
    EXPECT_EQ(after[2].name, "Other.zip");
    EXPECT_EQ(after[3].name, "Prices.zip");
    for (const char* unusable : {"", "no equals sign, 04/01/2024, 10\n", "[Files]\nFile1=Prices.zip, 04/01/2024\n",
                                 "<html><body>Not found</body></html>"}) {
        const UpdateListReading none = ReadUpdateList(unusable, 0);
        EXPECT_TRUE(none.taken.empty() && none.refused.empty()) << unusable;
        EXPECT_EQ(none.entries, 0) << unusable;
    }
}

TEST(TransferFigures, BatchBytesBarAndTimeLeft) {
    TransferProgress p;
    p.SetTotalSize(-5);
    EXPECT_EQ(p.TotalSize(), 0);
    // Without a batch size the bar follows the file's own share.
    p.StartFile();
    EXPECT_EQ(p.Report(250, 1000, 10).bar, 25);
    EXPECT_EQ(p.Report(0, 0, 10).bar, 0);

    // 1000 and 3000 bytes in a batch of 4000: at 1500 bytes of the second
    // file, 2500 are done (62.5 goes to the even 62).
    p.SetTotalSize(4000);
    p.StartFile();
    p.Report(1000, 1000, 1000);
    p.StartFile();
    const TransferFigures f = p.Report(1500, 3000, 2500);
    EXPECT_EQ(f.bar, 62);
    EXPECT_EQ(f.bytes, "Bytes transferred: 2K");
    // 2500 bytes in 2.5 s: 1500 bytes left take 1.5 s.
    EXPECT_EQ(f.time, "Time remaining: 1 seconds");

    EXPECT_EQ(TimeRemainingText(59), "Time remaining: 59 seconds");
    EXPECT_EQ(TimeRemainingText(61), "Time remaining: 1 minutes 1 seconds");
    EXPECT_EQ(GroupedNumber(1234567), "1,234,567");
    EXPECT_EQ(GroupedNumber(999), "999");
}

// A report whose bytes have not grown keeps the last estimate; once none
// have come for kStallMs the label says the update waits; new bytes give an
// estimate again.
TEST(TransferFigures, AStallWaitsInsteadOfGrowingTheTimeLeft) {
    TransferProgress p;
    p.SetTotalSize(10000);
    p.StartFile();
    const struct {
        std::int64_t received, ms;
        const char* time;  // "" keeps the label as it was
    } reports[] = {
        {1000, 1000, "Time remaining: 9 seconds"},
        {1000, 2000, ""},
        {1000, 3999, ""},
        {1000, 4000, kWaitingForServer},
        {1000, 30000, kWaitingForServer},
        {2000, 31100, "Time remaining: 2 minutes 4 seconds"},  // 2000 bytes in 31.1 s
        {2000, 32000, ""},
    };
    for (const auto& r : reports) EXPECT_EQ(p.Report(r.received, 10000, r.ms).time, r.time) << r.ms;
    // Before the first byte of a file, the same.
    p.StartFile();
    EXPECT_EQ(p.Report(0, 10000, 33000).time, "");
    EXPECT_EQ(p.Report(0, 10000, 35000).time, kWaitingForServer);
}

TEST(TransferCodes, MessagesOfTheCodes) {
    EXPECT_EQ(FtpCategory().message(25704), FtpCategory().message(25705));
    EXPECT_EQ(FtpCategory().message(25702), "Error during FTP download");
    EXPECT_EQ(FtpCategory().message(1), "Error during FTP download");
    EXPECT_EQ(FtpFailureText(FtpErrc{25741}),
              "You must have a working Internet connection on this computer. Make sure you are connect to the "
              "Internet before using this feature.\r\n\r\nError 25741:  Unable to login to server");
}

}  // namespace
}  // namespace varnel
