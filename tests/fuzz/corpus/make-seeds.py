#!/usr/bin/env python3
"""Writes the seed inputs of every fuzz target into corpus/<target>/ (run from tests/fuzz).

Images are copied from tests/data (symbols drawn with zint, the animated GIF of the hostile
inputs); everything else is written here. Inputs that once found a fault are added by hand
beside the seeds, named after what they found, and never rewritten by this script."""
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "..", "data")


def write(target, name, content):
    os.makedirs(os.path.join(HERE, target), exist_ok=True)
    if isinstance(content, str):
        content = content.encode("utf-8")
    with open(os.path.join(HERE, target, name), "wb") as f:
        f.write(content)


TEXTS = {
    "url": "https://example.org/path?q=1#frag",
    "host": "see example.com/a?b or 192.168.1.1:8080 now",
    "email": "write to someone@example.com, or mailto:a@b.org",
    "tel": "tel:+41 44 668 18 00 sms:+123 geo:47.37,8.54",
    "mecard": "MECARD:N:Lee,Ann;TEL:+123;EMAIL:ann@example.org;;",
    "vcard": "BEGIN:VCARD\nVERSION:3.0\nN:Lee;Ann;;;\nFN:Ann Lee\nEND:VCARD\n",
    "rtl": "\u05e9\u05dc\u05d5\u05dd https://\u05d3\u05d5\u05d2\u05de\u05d4.\u05d9\u05e9\u05e8\u05d0\u05dc",
    "colour": "#1C4E80",
    "colour-alpha": "#801C4E80",
    "ean": "4006381333931",
}
for name, text in TEXTS.items():
    write("codetext", name, text)

WIFI = {
    "wpa": "WIFI:S:Home;T:WPA;P:secret;;",
    "escaped": r"WIFI:T:WPA;S:My\;Net\:work;P:pa\\ss\,word;H:true;;",
    "open": "WIFI:S:Cafe;T:nopass;;",
    "wep-hex": "WIFI:T:WEP;S:Old;P:0123456789;;",
    "eap": "WIFI:T:WPA2-EAP;S:Corp;E:PEAP;PH2:MSCHAPV2;A:anon;I:user;P:pw;;",
}
for name, text in WIFI.items():
    write("wifi", name, text)

PAYLOADS = {
    "tel": "tel:+1-201-555-0123;ext=1234",
    "mailto": "mailto:a@an.example,b@an.example?cc=c@an.example&subject=caf%C3%A9&body=x%0D%0Ay",
    "matmsg": "MATMSG:TO:a@example.org;SUB:Hi\\; there;BODY:one: two;;",
    "sms": "SMSTO:+15105550101:body: with colon",
    "geo": "geo:48.198634,16.371648,183;crs=wgs84;u=40?q=Stephansplatz+1",
    "otp": "otpauth://hotp/Ex%20Co:ann?secret=JBSWY3DP&counter=7&digits=8&algorithm=sha256",
    "event": "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;TZID=Europe/Vienna:20270314T093000\r\n"
    "SUMMARY:Long\r\n  folded\\, text\r\nBEGIN:VALARM\r\nDESCRIPTION:x\r\nEND:VALARM\r\n"
    "END:VEVENT\r\nEND:VCALENDAR\r\n",
    "epc": "BCD\n001\n1\nSCT\nBPOTBEB1\nRed Cross\nBE72000000001616\nEUR1\nCHAR\n\ntext\nnote",
    "mecard": "MECARD:N:Roe,Ann;ADR:,,12 Elm St,Springfield,IL,62701,USA;NOTE:a\\:b;;",
}
for name, text in PAYLOADS.items():
    write("payload", name, text)

CARDS = {
    "v21-qp.vcf": "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3="
    "9Cber;Ann\r\nTEL;CELL;PREF:+123\r\nNOTE;ENCODING=QUOTED-PRINTABLE:one=\r\n two\r\n"
    "PHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQ\r\n SkZJRg==\r\n\r\nEND:VCARD\r\n",
    "v30-full.vcf": "BEGIN:VCARD\nVERSION:3.0\nN:Lee;Ann;Marie;Dr.;PhD\nFN:Dr. Ann Lee\n"
    "ORG:Veltrop;Research\\, Lab\nTITLE:Chief\nitem1.TEL;TYPE=CELL,VOICE:+41 44 000\n"
    "item1.X-ABLabel:_$!<Mobile>!$_\nEMAIL;TYPE=INTERNET,HOME:ann@example.org\n"
    "ADR;TYPE=WORK:;;Main St 1;Zurich;ZH;8000;Switzerland\nURL:https://example.org\n"
    "NOTE:line\\nbreak\nX-CUSTOM;FOO=\"a:b\":value\nEND:VCARD\n",
    "v40-two.vcf": "BEGIN:VCARD\nVERSION:4.0\nFN:One\nTEL;VALUE=uri;TYPE=\"voice,home\":tel:+1\n"
    "END:VCARD\nBEGIN:VCARD\nVERSION:4.0\nFN:Two\nEND:VCARD\n",
}
for name, text in CARDS.items():
    write("vcard", name, text)
write("vcard", "utf16-no-bom.vcf", CARDS["v30-full.vcf"].encode("utf-16-le"))

for name in ("qr_code.png", "code_128.png", "ean_13.png", "aztec.png", "data_matrix.png",
             "pdf417.png"):
    os.makedirs(os.path.join(HERE, "image"), exist_ok=True)
    shutil.copy(os.path.join(DATA, "symbols", name), os.path.join(HERE, "image", name))
shutil.copy(os.path.join(DATA, "hostile", "animated.gif"), os.path.join(HERE, "image", "animated.gif"))
# Raw luminance (first byte 0, then width - 1): a 32 x 32 checkerboard of 4-pixel squares.
pixels = bytes(255 if ((x // 4) + (y // 4)) % 2 else 0 for y in range(32) for x in range(32))
write("image", "luminance-checker", bytes([0, 31]) + pixels)

write("import", "two.json",
      '[{"kind":"qr","payloadKind":"url","text":"https://example.org","timestamp":1700000000,'
      '"favorite":true,"own":false,"place":{"lat":47.37,"lon":8.54,"address":"Zurich"},'
      '"colors":{"foreground":"#000000","background":"#FFFFFF","cornerRadius":4}},'
      '{"kind":"bar","text":"4006381333931","timestamp":1700000100.5}]')
write("import", "empty.json", "[]")

# Answers of the address service: a street in Berlin, the open sea, and a stranger's reply.
write("geocoder", "berlin.json",
      '{"place_id":1,"lat":"52.5163","lon":"13.3777","display_name":"Pariser Platz 1, Berlin",'
      '"address":{"house_number":"1","road":"Pariser Platz","suburb":"Mitte","city":"Berlin",'
      '"state":"Berlin","postcode":"10117","country":"Deutschland","country_code":"de"}}')
write("geocoder", "sea.json", '{"error":"Unable to geocode"}')
write("geocoder", "village.json",
      '{"address":{"village":"Vals","county":"Surselva","state":"Graub\\u00fcnden",'
      '"ISO3166-2-lvl4":"CH-GR","country":"Schweiz/Svizra","postcode":7132}}')
write("geocoder", "list.json", '[{"address":{}}]')

# Command lines, one argument a line.
COMMANDS = {
    "encode": "encode\nhello\n--output\nhello.png",
    "encode-bar": "encode\n--barcode\n--share\n--foreground\n#1C4E80\n--background\n#fff8\n"
    "--scale\n3\n4006381333931\n-o\nbar.jpg",
    "decode": "decode\n--json\nhello.png\nbar.jpg\nmissing.png",
    "inspect": "inspect\n--json\n--show-password\nWIFI:S:Attic;T:WPA;P:secret;;",
    "add": "add\n--barcode\n--own\n4006381333931",
    "history": "history\n--json\n--type\nbar\n--favorites\n--sort\noldest\n--search\n400",
    "export": "export\n--csv\n-o\nout.csv",
    "import": "import\nout.csv",
    "help": "--help",
    "stdin": "inspect\n-",
}
for name, text in COMMANDS.items():
    write("cli", name, text)


# Documents: PDF files written by hand (a page of modules drawn as rectangles, several pages,
# an encrypted one, a cut one, an absurd page) and SVG drawings (modules as rectangles, outside
# references, entities), the kinds of file the document reader meets.
def pdf(pages, media_box, content, trailer="", extra=()):
    out = bytearray(b"%PDF-1.4\n")
    offsets = {}

    def obj(number, body):
        offsets[number] = len(out)
        out.extend(b"%d 0 obj\n" % number + body + b"\nendobj\n")

    obj(1, b"<< /Type /Catalog /Pages 2 0 R >>")
    kids = b" ".join(b"%d 0 R" % (4 + i) for i in range(pages))
    obj(2, b"<< /Type /Pages /Kids [" + kids + b"] /Count %d >>" % pages)
    obj(3, b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream")
    for i in range(pages):
        obj(4 + i, b"<< /Type /Page /Parent 2 0 R /MediaBox [" + media_box + b"] /Contents 3 0 R >>")
    for i, body in enumerate(extra):
        obj(1000 + i, body)
    xref = len(out)
    size = max(offsets) + 1
    out.extend(b"xref\n0 %d\n" % size)
    for n in range(size):
        out.extend(b"%010d 00000 n \n" % offsets[n] if n in offsets else b"0000000000 65535 f \n")
    out.extend(b"trailer\n<< /Size %d /Root 1 0 R " % size + trailer.encode() + b" >>\nstartxref\n%d\n%%%%EOF\n" % xref)
    return bytes(out)


# A 21 x 21 pattern of modules with finder squares, as a QR code's corners look.
MODULES = [(x, y) for y in range(21) for x in range(21)
           if (x < 7 and y < 7 or x > 13 and y < 7 or x < 7 and y > 13)
           and (x in (0, 6, 14, 20) or y in (0, 6, 14, 20) or (2 <= x % 14 <= 4 and 2 <= y % 14 <= 4))
           or (x * 7 + y * 3) % 5 == 0 and 7 < x < 21 and 7 < y < 21]
content = b"0 g\n" + b"".join(b"%d %d 3 3 re\n" % (20 + 3 * x, 160 - 3 * y) for x, y in MODULES) + b"f\n"
write("document", "modules.pdf", pdf(1, b"0 0 200 200", content))
write("document", "pages.pdf", pdf(5, b"0 0 200 200", content))
write("document", "cut.pdf", pdf(2, b"0 0 200 200", content)[:400])
write("document", "absurd.pdf", pdf(1, b"0 0 14400 14400", content))
write("document", "encrypted.pdf", pdf(1, b"0 0 200 200", content,
      "/Encrypt 1000 0 R /ID [<00112233445566778899aabbccddeeff> <00112233445566778899aabbccddeeff>]",
      [b"<< /Filter /Standard /V 1 /R 2 /Length 40 /P -4 /O <" + b"a" * 64 + b"> /U <" + b"a" * 64 + b"> >>"]))
rects = "".join('<rect x="%d" y="%d" width="1" height="1"/>' % (x + 2, y + 2) for x, y in MODULES)
write("document", "modules.svg", '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 25 25">'
      '<rect width="25" height="25" fill="#fff"/>' + rects + "</svg>")
write("document", "outside.svg", '<?xml-stylesheet href="s.css"?><svg xmlns="http://www.w3.org/2000/svg" '
      'xmlns:xlink="http://www.w3.org/1999/xlink" width="40" height="40"><image width="40" '
      'height="40" xlink:href="/etc/hostname"/><use xlink:href="a.svg#b"/>' + rects + "</svg>")
write("document", "entities.svg", '<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY ns "http://www.w3.org/2000/svg">'
      '<!ENTITY a "aaaa"><!ENTITY b "&a;&a;">]><svg xmlns="&ns;" width="10" height="10"><text>&b;</text></svg>')
