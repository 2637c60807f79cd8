/*
 * Builds and sends one plain-text mail through an external sendmail program. Send first refuses a
 * faulty message through CheckMail. ComposeMail then turns the message into headers and a
 * CRLF-ended body, which goes on the standard input of the program started with SendmailArguments.
 * A header text that is not plain ASCII, or is too long, becomes UTF-8 encoded words, and a body
 * with any line over 998 characters goes entirely as quoted-printable. The program's completion,
 * exit status and first error line become a MailOutcome that is empty on success.
 */
#include "update/MailTransport.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <array>
#include <ctime>
#include <random>

#include "app/Settings.h"
#include "ports/Machine.h"
#include "toolbox/Text.h"

namespace varnel {

namespace {

constexpr std::string_view kCRLF = "\r\n";
// The longest line mail carries as it stands (without its CRLF).
constexpr std::size_t kLongestMailLine = 998;
// How much of the transport's error line the user is shown.
constexpr std::size_t kShownErrorLine = 300;

// The characters that separate or quote parts of an address; none may stand in the local part.
bool IsAddressSpecial(char c) {
    return std::string_view("()<>[]:;,\\\"@").find(c) != std::string_view::npos;
}

// Only the bytes 0x20 to 0x7E pass, so a tab or any UTF-8 byte makes a header text go encoded.
bool IsPlainAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

std::string Base64(std::string_view bytes) {
    // The encoder writes a closing NUL after the four-character groups.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    // EVP_EncodeBlock returns the count of characters without the NUL, so the resize drops the
    // NUL: 5 bytes reserve 4*2+1 = 9 characters and keep 8.
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

// One body line as quoted-printable: soft line breaks keep each encoded line
// within 76 characters.
std::string QuotedPrintable(std::string_view line) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out, current;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        const bool last = i + 1 == line.size();
        std::string piece;
        // Printable characters other than '=' stay as they are. A space or tab stays too unless it
        // ends the line, where it becomes =20 or =09 so that it survives. Every other byte becomes
        // '=' and two upper-case hex digits, so 0xC3 gives =C3.
        if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last)) {
            piece = static_cast<char>(c);
        } else {
            piece = {'=', kHex[c >> 4], kHex[c & 15]};
        }
        // A piece is never split: when it would push the line past 75 characters, the line ends
        // with a soft break '=' (at most 76 characters) and the piece starts the next line.
        if (current.size() + piece.size() > 75) {
            out += current + "=" + std::string(kCRLF);
            current.clear();
        }
        current += piece;
    }
    // The last encoded line has no soft break; the caller adds its CRLF.
    return out + current;
}

std::string DateHeader(std::chrono::system_clock::time_point when) {
    // The date is always in UTC with +0000, taken from gmtime_r, so the header does not depend on
    // the machine's time zone; tm_wday and tm_mon index the name tables.
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&t, &utc);
    static constexpr std::array<const char*, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.tm_wday], utc.tm_mday,
                  kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// A message identifier unique to this send: the time, a random number and
// the machine's name.
std::string NewMessageId(std::chrono::system_clock::time_point when) {
    // The buffer is zeroed and gethostname gets one byte less than its size, so the name stays
    // NUL-terminated even when it is cut.
    char host[256] = {};
    std::string domain = gethostname(host, sizeof host - 1) == 0 ? host : "";
    // A host name that would not pass as an address domain, such as one with an underscore, is
    // replaced by localhost.
    if (domain.empty() || !IsMailAddress("x@" + domain)) domain = "localhost";
    std::random_device random;
    const auto stamp = std::chrono::duration_cast<std::chrono::microseconds>(when.time_since_epoch()).count();
    char id[64];
    // Microseconds since the epoch, a dot, then two random 32-bit values written as 8 hex digits
    // each.
    std::snprintf(id, sizeof id, "%lld.%08x%08x", static_cast<long long>(stamp), random(), random());
    return "<" + std::string(id) + "@" + domain + ">";
}

}  // namespace

bool IsMailAddress(std::string_view address) {
    const std::size_t at = address.find('@');
    // Exactly one '@', with at least one character on each side; the bound of 254 counts the whole
    // address.
    if (at == std::string_view::npos || at == 0 || at + 1 == address.size()) return false;
    if (address.find('@', at + 1) != std::string_view::npos) return false;
    if (address.front() == '-' || address.size() > 254) return false;
    const std::string_view local = address.substr(0, at), domain = address.substr(at + 1);
    for (unsigned char c : local)
        if (c <= 0x20 || c >= 0x7F || IsAddressSpecial(static_cast<char>(c))) return false;
    // The domain may neither start nor end with a dot, nor hold two dots in a row, nor start with
    // '-'; its characters are then checked one by one.
    if (domain.front() == '.' || domain.front() == '-' || domain.back() == '.' ||
        domain.find("..") != std::string_view::npos)
        return false;
    for (char c : domain)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'))
            return false;
    return true;
}

MailOutcome CheckMail(const MailMessage& message) {
    // An empty result means the message may go. The first fault found is returned, checking To
    // before Cc before the subject.
    if (message.to.empty()) return {MailErrc::BadRecipient, "The message has no recipient."};
    for (const std::string* address : {&message.to, &message.cc}) {
        if (address->empty()) continue;  // only the CC may be empty here
        if (!IsMailAddress(*address))
            return {MailErrc::BadRecipient, "The address " + *address + " is not a valid e-mail address."};
    }
    // Tabs may stay in the subject; CR, LF, the other control bytes and DEL would break the header
    // into lines.
    for (unsigned char c : message.subject)
        if ((c < 0x20 && c != '\t') || c == 0x7F)
            return {MailErrc::BadHeader, "The subject must be one line of text."};
    return {};
}

std::vector<std::string> MailLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    // CRLF counts as one break, and each break ends a line: "a\r\nb\n" gives "a", "b" and a last
    // empty line, and an empty text gives one empty line.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    lines.push_back(std::move(line));
    return lines;
}

std::string EncodeHeaderText(std::string_view text) {
    // Plain ASCII of up to 900 characters goes as it stands; longer or non-ASCII text is encoded.
    if (IsPlainAscii(text) && text.size() <= 900) return std::string(text);
    // Encoded words of at most 45 bytes each (75 characters encoded), never
    // cutting a UTF-8 character.
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(start + 45, text.size());
        while (end < text.size() && end > start + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        // Each word after the first goes on a continuation line: CRLF followed by a space folds
        // the header.
        if (!out.empty()) out += std::string(kCRLF) + " ";
        out += "=?UTF-8?B?" + Base64(text.substr(start, end - start)) + "?=";
        start = end;
    }
    return out;
}

std::string ComposeMail(const MailMessage& message, std::chrono::system_clock::time_point date,
                        const std::string& messageId) {
    const std::vector<std::string> lines = MailLines(message.body);
    bool longLines = false;
    // One line over 998 characters switches the whole body to quoted-printable; otherwise every
    // line goes unchanged as 8bit.
    for (const std::string& l : lines) longLines = longLines || l.size() > kLongestMailLine;

    std::string mail;
    auto header = [&](std::string_view name, std::string_view value) {
        mail.append(name).append(": ").append(value).append(kCRLF);
    };
    header("To", message.to);
    if (!message.cc.empty()) header("Cc", message.cc);
    header("Subject", EncodeHeaderText(message.subject));
    header("Date", DateHeader(date));
    header("Message-ID", messageId);
    header("MIME-Version", "1.0");
    header("Content-Type", "text/plain; charset=UTF-8");
    header("Content-Transfer-Encoding", longLines ? "quoted-printable" : "8bit");
    // The empty line ends the headers.
    mail += kCRLF;
    for (const std::string& l : lines) mail.append(longLines ? QuotedPrintable(l) : l).append(kCRLF);
    return mail;
}

std::vector<std::string> SendmailArguments(const MailMessage& message) {
    // '--' ends the options, so no address can be read as one. Only To and Cc become recipients,
    // never anything from the headers.
    std::vector<std::string> args{"-i", "--", message.to};
    if (!message.cc.empty()) args.push_back(message.cc);
    return args;
}

MailOutcome SendmailTransport::Send(const MailMessage& message) {
    // A refused message never starts the program.
    if (MailOutcome refused = CheckMail(message)) return refused;
    // The settings are read at each send, so a changed SendmailPath takes effect at once; an empty
    // path means the built-in default.
    const std::string program = settings_.SendmailPath.empty() ? kDefaultSendmailPath : settings_.SendmailPath;
    // One clock reading feeds both the Date header and the message identifier.
    const auto now = clock_.Now();
    const Processes::Completion done = processes_.RunWithInput(
        program, SendmailArguments(message), ComposeMail(message, now, NewMessageId(now)), timeLimit_);
    switch (done.outcome) {
        case Processes::Outcome::Finished:
            if (done.exitStatus == 0) return {};
            // A negative status is told as a crash rather than as a refusal.
            if (done.exitStatus < 0) return {MailErrc::TransportCrashed, "The mail transport " + program + " stopped unexpectedly."};
            // Any other status keeps its number through MailStatus. The program's first error
            // line, cut to 300 characters, is preferred to the generic text.
            return {MailStatus(done.exitStatus),
                    done.firstErrorLine.empty()
                        ? "The mail transport " + program + " ended with status " + std::to_string(done.exitStatus) + "."
                        : CutText(done.firstErrorLine, kShownErrorLine)};
        case Processes::Outcome::TimedOut:
            return {MailErrc::TimedOut,
                    "The mail transport " + program + " did not finish within " +
                        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(timeLimit_).count()) +
                        " seconds."};
        // Every other outcome means the program could not be started.
        default:
            return {MailErrc::NoTransport, "The mail transport " + program + " could not be started."};
    }
}

}  // namespace varnel
