#!/usr/bin/env python3
"""Writes the hostile image fixtures of this folder (run from this folder; standard library only).

bomb.png      a valid PNG that declares 100000 x 100000 grey pixels in a few hundred bytes
animated.gif  a two-frame animated GIF of 8 x 8 pixels
"""
import struct
import zlib


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))


def bomb():
    width = height = 100000
    header = struct.pack('>IIBBBBB', width, height, 8, 0, 0, 0, 0)
    # Only the first rows are present: a decoder that allocates the whole image first has
    # already lost.
    rows = zlib.compress(b'\x00' * (width + 1) * 4, 9)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', rows) + chunk(b'IEND', b'')


def lzw_uncompressed(pixels, min_code_size=2):
    # Every few codes a clear code, so the code size never grows: valid and simple.
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    size = min_code_size + 1
    codes = []
    for i, p in enumerate(pixels):
        if i % 2 == 0:
            codes.append(clear)
        codes.append(p)
    codes.append(end)
    bits, n, out = 0, 0, bytearray()
    for c in codes:
        bits |= c << n
        n += size
        while n >= 8:
            out.append(bits & 0xff)
            bits >>= 8
            n -= 8
    if n:
        out.append(bits & 0xff)
    blocks = bytearray([min_code_size])
    for i in range(0, len(out), 255):
        part = out[i:i + 255]
        blocks += bytes([len(part)]) + part
    return bytes(blocks + b'\x00')


def animated():
    w = h = 8
    gif = bytearray(b'GIF89a' + struct.pack('<HHBBB', w, h, 0xf1, 0, 0))
    gif += bytes([0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255])  # 4 colours
    gif += b'\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00'  # loop forever
    for frame in range(2):
        gif += b'\x21\xf9\x04\x00\x0a\x00\x00\x00'  # 0.1 s a frame
        gif += b'\x2c' + struct.pack('<HHHHB', 0, 0, w, h, 0)
        pixels = [((x + y + frame) % 2) for y in range(h) for x in range(w)]
        gif += lzw_uncompressed(pixels)
    gif += b'\x3b'
    return bytes(gif)


open('bomb.png', 'wb').write(bomb())
open('animated.gif', 'wb').write(animated())
