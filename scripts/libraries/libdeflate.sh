# Deflation of the screen codec's frames: the same format as zlib's, in a fraction of its time.
fetch_source libdeflate
# Two changes of our own, as it is built. The screen codec deflates a key frame's bands apart and joins the pieces
# into one stream: a piece that is to be followed by another ends open, as zlib's sync flush ends it, which libdeflate
# does not offer. And deflation stops at the first block that fills the output, where libdeflate went on to the end
# for nothing: a frame that misses its budget, as the flat-looking tiles of a photograph or a video do, is known to.
patch -p1 <<'EOF'
--- a/lib/deflate_compress.c
+++ b/lib/deflate_compress.c
@@ -474,6 +474,9 @@
 /* The main DEFLATE compressor structure */
 struct libdeflate_compressor {
 
+	/* Whether the stream is left open: see libdeflate_deflate_compress_open() */
+	bool leave_open;
+
 	/* Pointer to the compress() implementation chosen at allocation time */
 	void (*impl)(struct libdeflate_compressor *restrict c, const u8 *in,
 		     size_t in_nbytes, struct deflate_output_bitstream *os);
@@ -1691,6 +1694,7 @@
 	unsigned sym;
 
 	ASSERT(block_length >= MIN_BLOCK_LENGTH || is_final_block);
+	is_final_block = is_final_block && !c->leave_open;
 	ASSERT(block_length <= MAX_BLOCK_LENGTH);
 	ASSERT(bitcount <= 7);
 	ASSERT((bitbuf & ~(((bitbuf_t)1 << bitcount) - 1)) == 0);
@@ -2449,7 +2453,7 @@
 		deflate_flush_block(c, os, in_block_begin,
 				    in_next - in_block_begin,
 				    c->p.f.sequences, in_next == in_end);
-	} while (in_next != in_end);
+	} while (in_next != in_end && os->next < os->end);
 }
 
 /*
@@ -2528,7 +2532,7 @@
 		deflate_flush_block(c, os, in_block_begin,
 				    in_next - in_block_begin,
 				    c->p.g.sequences, in_next == in_end);
-	} while (in_next != in_end);
+	} while (in_next != in_end && os->next < os->end);
 }
 
 static forceinline void
@@ -2734,7 +2738,7 @@
 		deflate_flush_block(c, os, in_block_begin,
 				    in_next - in_block_begin,
 				    c->p.g.sequences, in_next == in_end);
-	} while (in_next != in_end);
+	} while (in_next != in_end && os->next < os->end);
 }
 
 /*
@@ -3617,7 +3621,7 @@
 			deflate_near_optimal_init_stats(c);
 			in_block_begin = in_next;
 		}
-	} while (in_next != in_end);
+	} while (in_next != in_end && os->next < os->end);
 }
 
 /* Initialize c->p.n.offset_slot_full. */
@@ -3669,6 +3673,7 @@
 		return NULL;
 
 	c->compression_level = compression_level;
+	c->leave_open = false;
 
 	/*
 	 * The higher the compression level, the more we should bother trying to
@@ -3789,6 +3794,8 @@
 	os.end = os.next + out_nbytes_avail - OUTPUT_END_PADDING;
 	(*c->impl)(c, in, in_nbytes, &os);
 	/*
+	 * The compressors stop after the first block that fills the output.
+	 *
 	 * If 'os.next' reached 'os.end', then either there was not enough space
 	 * in the output buffer, or the compressed size would have been within
 	 * OUTPUT_END_PADDING of the true end.  For performance reasons we don't
@@ -3798,11 +3805,47 @@
 	if (os.next >= os.end)
 		return 0;
 	ASSERT(os.bitcount <= 7);
+	if (c->leave_open) {
+		/*
+		 * An empty uncompressed block, not the last: BFINAL and BTYPE
+		 * (3 zero bits), alignment to a byte, LEN 0 and NLEN 0xFFFF.
+		 */
+		os.bitcount += 3;
+		while (os.bitcount > 0) {
+			if (os.next >= os.end)
+				return 0;
+			*os.next++ = os.bitbuf;
+			os.bitbuf >>= 8;
+			os.bitcount = os.bitcount > 8 ? os.bitcount - 8 : 0;
+		}
+		if (os.end - os.next < 4)
+			return 0;
+		put_unaligned_le32(0xFFFF0000, os.next);
+		os.next += 4;
+		return os.next - (u8 *)out;
+	}
 	if (os.bitcount)
 		*os.next++ = os.bitbuf;
 	return os.next - (u8 *)out;
 }
 
+LIBDEFLATEEXPORT size_t LIBDEFLATEAPI
+libdeflate_deflate_compress_open(struct libdeflate_compressor *c,
+				 const void *in, size_t in_nbytes,
+				 void *out, size_t out_nbytes_avail)
+{
+	size_t size;
+
+	/* Short inputs would be uncompressed blocks, which end on a byte. */
+	if (in_nbytes <= c->max_passthrough_size)
+		return 0;
+	c->leave_open = true;
+	size = libdeflate_deflate_compress(c, in, in_nbytes, out,
+					   out_nbytes_avail);
+	c->leave_open = false;
+	return size;
+}
+
 LIBDEFLATEEXPORT void LIBDEFLATEAPI
 libdeflate_free_compressor(struct libdeflate_compressor *c)
 {
--- a/libdeflate.h
+++ b/libdeflate.h
@@ -83,6 +83,17 @@
 			    void *out, size_t out_nbytes_avail);
 
 /*
+ * Like libdeflate_deflate_compress(), but leaves the DEFLATE stream open for
+ * another to follow it, as zlib's Z_SYNC_FLUSH does: its last block is not
+ * marked as the last, and an empty uncompressed block ends it on a whole byte.
+ * Returns 0 also for inputs short enough to go uncompressed.
+ */
+LIBDEFLATEEXPORT size_t LIBDEFLATEAPI
+libdeflate_deflate_compress_open(struct libdeflate_compressor *compressor,
+				 const void *in, size_t in_nbytes,
+				 void *out, size_t out_nbytes_avail);
+
+/*
  * libdeflate_deflate_compress_bound() returns a worst-case upper bound on the
  * number of bytes of compressed data that may be produced by compressing any
  * buffer of length less than or equal to 'in_nbytes' using
EOF
"$TARGET-gcc" $LIBRARY_FLAGS -I. -c lib/*.c lib/x86/*.c
"$TARGET-ar" rcs "$PREFIX/lib/libdeflate.a" ./*.o
cp libdeflate.h "$PREFIX/include"
