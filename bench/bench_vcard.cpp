/*
 * Times reading and writing one large vCard with Google Benchmark. Both benchmarks start from the
 * same generated card: the read benchmark parses its bytes over and over, while the write
 * benchmark parses them once and then serialises the resulting contacts repeatedly. Building the
 * card, and any parsing that only prepares input, happens before the timed loops, so it adds
 * nothing to the results.
 */
#include "Extensions/VCardReader.h"
#include "Extensions/VCardWriter.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

// A full address-book card of about 10 kB: names, many phones, e-mails and addresses,
// labelled entries, a multi-line note and a folded base64 photo.
QByteArray largeCard()
{
    // The literal is broken after \xbc because the next letters, "de", are hex digits and would
    // otherwise be taken into the escape.
    QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\n"
                      "N:M\xc3\xbcller-L\xc3\xbc"
                      "denscheidt;Zo\xc3\xab;Anna;Dr.;PhD\r\n"
                      "FN:Dr. Zo\xc3\xab Anna M\xc3\xbcller-L\xc3\xbc"
                      "denscheidt PhD\r\n"
                      "ORG:ACME Corporation;Research\\, Development;Labs\r\n"
                      "TITLE:Principal Engineer\r\n";
    const char* phoneTypes[] = {"CELL",  "WORK,VOICE", "HOME,VOICE", "WORK,FAX",
                                "PAGER", "HOME,FAX",   "MAIN",       "IPHONE"};
    int item = 0;
    for (int i = 0; i < 8; ++i) {
        card += "item" + QByteArray::number(++item) + ".TEL;type=" + phoneTypes[i] + ":+41 79 " +
                QByteArray::number(100 + i) + " 45 6" + QByteArray::number(i) + "\r\n";
        // Reuses the number of the TEL line just added, since the shared "itemN." prefix is what
        // ties a label to its entry. Phones take item1 to item8 and the addresses below item9 to
        // item11.
        card += "item" + QByteArray::number(item) + ".X-ABLabel:_$!<Label" + QByteArray::number(i) +
                ">!$_\r\n";
    }
    for (int i = 0; i < 5; ++i)
        card += "EMAIL;type=INTERNET;type=WORK:zoe.mueller" + QByteArray::number(i) +
                "@example.com\r\n";
    for (int i = 0; i < 3; ++i)
        card +=
            "URL;type=WORK:https\\://www.example.com/people/zoe/" + QByteArray::number(i) + "\r\n";
    for (int i = 0; i < 3; ++i) {
        card += "item" + QByteArray::number(++item) + ".ADR;type=HOME;type=pref:;;Bahnhofstrasse " +
                QByteArray::number(i + 1) + "\\nPostfach 12;Z\xc3\xbcrich;ZH;800" +
                QByteArray::number(i) + ";Switzerland\r\n";
        card += "item" + QByteArray::number(item) + ".X-ABADR:ch\r\n";
    }
    // The line break inside the note is a fold: the reader drops it with the first space after it,
    // and the second space stays as text, giving "seventy-five octets".
    card += "NOTE:Met at the conference in Berlin\\, 2019.\\nLikes coffee\\; dislikes tea.\\n"
            "Call before noon. Long notes are folded by address books at seventy-five\r\n"
            "  octets\\, which the reader has to join again.\r\n"
            "BDAY;value=date:1980-01-31\r\n"
            "X-SOCIALPROFILE;type=twitter:https://twitter.com/example\r\n"
            "item20.X-ABDATE:2001-02-03\r\nitem20.X-ABLabel:_$!<Anniversary>!$_\r\n";
    QByteArray photo(6000, Qt::Uninitialized);
    // The fixed seed gives the same photo, and so the same card, on every call and every run.
    QRandomGenerator random(7);
    for (char& byte : photo)
        byte = char(random.bounded(256));
    const QByteArray base64 = photo.toBase64();
    card += "PHOTO;ENCODING=b;TYPE=JPEG:";
    // 6000 bytes become 8000 base64 characters, cut into 109 pieces. Each continuation line is a
    // space plus at most 74 characters, so 75 octets.
    for (qsizetype i = 0; i < base64.size(); i += 74) {
        if (i > 0)
            card += "\r\n ";
        card += base64.mid(i, 74);
    }
    card += "\r\nREV:2024-01-01T10:00:00Z\r\nEND:VCARD\r\n";
    return card;
}

void BM_VCardRead(benchmark::State& state)
{
    const QByteArray card = largeCard();
    const QList<Contact> check = VCardReader::read(card);
    // The size is tested first, so check[0] is not touched when nothing was parsed.
    if (check.size() != 1 || check[0].phoneNumbers.size() != 8 ||
        check[0].postalAddresses.size() != 3 || check[0].otherProperties.size() != 9) {
        state.SkipWithError("the card does not read as built");
        return;
    }
    for (auto _ : state) {
        auto contacts = VCardReader::read(card);
        benchmark::DoNotOptimize(contacts);
    }
    // Total bytes over all iterations, from which the library reports throughput.
    state.SetBytesProcessed(int64_t(state.iterations()) * card.size());
    state.counters["card_bytes"] = double(card.size());
}
BENCHMARK(BM_VCardRead);

void BM_VCardWrite(benchmark::State& state)
{
    const QList<Contact> contacts = VCardReader::read(largeCard());
    for (auto _ : state) {
        auto bytes = VCardWriter::write(contacts);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_VCardWrite);

} // namespace

BENCHMARK_MAIN();
