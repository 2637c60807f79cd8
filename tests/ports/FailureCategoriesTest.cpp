// The failures of the update's steps as error codes: each category answers
// its numbers with their texts, and a code equals only its own category's.
#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <vector>

#include "ports/ArchiveExtractor.h"
#include "ports/Failure.h"
#include "ports/FtpClient.h"
#include "ports/MailTransport.h"
#include "update/FtpCodes.h"
#include "update/Installer.h"

namespace varnel {
namespace {

// Pairs a code with the number and text it must keep; detail is the extra text given to Failure
// with the code, and it is empty when only the code's own text is expected.
struct Case {
    std::error_code code;
    int number;
    std::string detail;
    std::string message;  // Failure{code, detail}.Message()
};

// Every code has its category's number and message, equals a code of the
// same number in its own category and no other category's.
void Check(const std::vector<Case>& cases, const std::error_category& own, const char* name) {
    // Lists every category a code could be mistaken for, the standard generic one included, so
    // each case is compared against all of them and must match only its own.
    const std::error_category* all[] = {&FtpCategory(), &ArchiveCategory(), &InstallCategory(), &MailCategory(),
                                        &std::generic_category()};
    // Compares the category's name as C strings, not as pointers.
    EXPECT_STREQ(own.name(), name);
    for (const Case& c : cases) {
        // Categories are compared by address, so the code's category must be the very object
        // passed as own; the number is streamed to name the failing case.
        EXPECT_EQ(&c.code.category(), &own) << c.number;
        EXPECT_EQ(c.code.value(), c.number);
        // An error_code converts to true only for a nonzero value, so no case may use 0.
        EXPECT_TRUE(c.code);
        // The extra parentheses keep the comma inside the braced Failure initialiser from
        // splitting the macro's arguments.
        EXPECT_EQ((Failure{c.code, c.detail}.Message()), c.message) << c.number;
        // error_code equality compares both the value and the category object, so the same number
        // in a foreign category must compare unequal; for example, 25701 under ArchiveCategory is
        // not kFtpNetworkInit.
        for (const std::error_category* other : all)
            EXPECT_EQ(c.code == std::error_code(c.number, *other), other == &own) << c.number << " " << other->name();
    }
}

// The last case builds an FtpErrc straight from a number rather than from a named constant, and it
// must still answer with the general download text.
TEST(FailureCategoriesTest, FtpCodesKeepTheirNumbersAndTexts) {
    Check({{kFtpNetworkInit, 25701, "", "Network subsystem failed to initialize"},
           {kFtpNoConnection, 25711, "", "Unable to establish connection with server"},
           {kFtpCancelled, 25731, "", "Operation canceled by client"},
           {kFtpLoginFailed, 25741, "", "Unable to login to server"},
           {kFtpFileUnavailable, 25743, "", "Remote file is unavailable"},
           {kFtpUnexpectedReply, 25754, "", "Unexpected result code returned by server"},
           {kFtpCaFileUnusable, 25794, "", "Unable to use the certificate authorities file"},
           {kFtpNoGreeting, 25795, "", "Server accepted the connection but sent no reply"},
           {kFtpPlainOnly, 25796, "", "Server offers no secure connection"},
           {kFtpCertificateFailed, 25797, "", "Unable to verify the server's certificate"},
           {kFtpDigestMismatch, 25798, "", "Downloaded file does not match its checksum"},
           {kFtpSecureFailed, 25799, "", "Unable to make a secure connection with server"},
           {FtpErrc{25702}, 25702, "", "Error during FTP download"}},
          FtpCategory(), "ftp");
    // The message of a failed step keeps the code's line.
    EXPECT_EQ(TransferFailureText(kFtpCreateLocal, "/prices/Prices.zip"),
              "The file /prices/Prices.zip could not be saved in the download folder.\r\n\r\nError 25737:  Unable to "
              "create local file");
}

// Archive codes count from 1; a Refused code's detail, when given, is joined to the fixed text by
// a newline, and without a detail only the fixed text remains.
TEST(FailureCategoriesTest, ArchiveFailuresKeepTheirTexts) {
    Check({{ArchiveErrc::Refused, 1, "Prices.zip: www/x.html is a link.",
            "File extraction aborted\nPrices.zip: www/x.html is a link."},
           {ArchiveErrc::Refused, 1, "", "File extraction aborted"},
           {ArchiveErrc::UnknownMethod, 2, "", "Unknown compression method"},
           {ArchiveErrc::InternalError, 3, "", kExtractInternalError}},
          ArchiveCategory(), "archive");
    // ExtractRefusal takes the archive's full path, an entry name and a reason; the expected
    // message keeps only the archive's file name and closes the sentence with a period.
    const Failure refused = ExtractRefusal("/tmp/in/Prices.zip", "www/a\nb.html", "is a link");
    EXPECT_EQ(refused.code, ArchiveErrc::Refused);
    // The newline inside the entry name must come out as the four characters \x0A, so the refusal
    // stays one line after its header.
    EXPECT_EQ(refused.Message(), "File extraction aborted\nPrices.zip: www/a\\x0Ab.html is a link.");
}

// The detail carries the file name and, for Link, a second line naming the link; for example,
// "www/a.html\nwww" must give "Unable to overwrite www/a.html\nwww is a link".
TEST(FailureCategoriesTest, InstallFailuresNameTheirFile) {
    Check({{InstallErrc::NoPermission, 1, "Prices.dta", "Don't have permission to change Prices.dta"},
           {InstallErrc::InUse, 2, "Prices.dta", "Unable to overwrite Prices.dta\nFile may be in use"},
           {InstallErrc::Link, 3, "www/a.html\nwww", "Unable to overwrite www/a.html\nwww is a link"}},
          InstallCategory(), "install");
}

// Named mail codes have fixed texts, and MailStatus puts any other number in the same category.
// Its text quotes the status unless a detail is given, in which case the detail alone is the
// message, as it also is for BadRecipient.
TEST(FailureCategoriesTest, MailFailuresKeepSendmailsNumbers) {
    Check({{MailErrc::BadRecipient, 64, "The address x is not a valid e-mail address.",
            "The address x is not a valid e-mail address."},
           {MailErrc::BadHeader, 65, "", "The subject must be one line of text."},
           {MailErrc::NoTransport, 69, "", "The mail transport could not be started."},
           {MailErrc::TransportCrashed, 70, "", "The mail transport stopped unexpectedly."},
           {MailErrc::TimedOut, 75, "", "The mail transport did not finish in time."},
           {MailStatus(67), 67, "", "The mail transport ended with status 67."},
           {MailStatus(67), 67, "sendmail: no such user", "sendmail: no such user"}},
          MailCategory(), "mail");
    // A transport's own status is the code the catalogue gives the same refusal.
    EXPECT_EQ(MailStatus(75), MailErrc::TimedOut);
}

// A default Failure converts to false and has an empty message, so a caller can test it like a
// success flag.
TEST(FailureCategoriesTest, NoFailureHasNoMessage) {
    EXPECT_FALSE(Failure{});
    EXPECT_EQ(Failure{}.Message(), "");
}

}  // namespace
}  // namespace varnel
