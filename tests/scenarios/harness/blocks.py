"""The data blocks that the client and its partners hand each other with WM_COPYDATA."""
import struct


def text_field(text):
    """A text of a data block: the count of UTF-16 units, then the units."""
    return struct.pack("<I", len(text)) + text.encode("utf-16-le")


def read_text(block, offset=0):
    """The text at an offset of a block, and the offset after it."""
    (count,) = struct.unpack_from("<I", block, offset)
    end = offset + 4 + 2 * count
    return block[offset + 4:end].decode("utf-16-le"), end
