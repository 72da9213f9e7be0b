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
# A third change: a short input at the fastest level, which the screen codec gives the small frames' streams, is hashed into a
# sixteenth of the table, and only that part is cleared: clearing the whole of it, 128 KB on every call, cost more than
# deflating a typed character's stream.
patch -p1 <<'EOF'
--- a/lib/deflate_compress.c
+++ b/lib/deflate_compress.c
@@ -2382,10 +2382,11 @@
  * splitting algorithm and just uses fixed length blocks.  c->max_search_depth
  * has no effect with this algorithm, as it is hardcoded in ht_matchfinder.h.
  */
-static void
-deflate_compress_fastest(struct libdeflate_compressor * restrict c,
-			 const u8 *in, size_t in_nbytes,
-			 struct deflate_output_bitstream *os)
+static forceinline void
+deflate_compress_fastest_order(struct libdeflate_compressor * restrict c,
+			       const u8 *in, size_t in_nbytes,
+			       struct deflate_output_bitstream *os,
+			       const unsigned order)
 {
 	const u8 *in_next = in;
 	const u8 *in_end = in_next + in_nbytes;
@@ -2394,7 +2395,7 @@
 	unsigned nice_len = MIN(c->nice_match_length, max_len);
 	u32 next_hash = 0;
 
-	ht_matchfinder_init(&c->p.f.ht_mf);
+	ht_matchfinder_init_order(&c->p.f.ht_mf, order);
 
 	do {
 		/* Starting a new DEFLATE block */
@@ -2428,7 +2429,8 @@
 							      max_len,
 							      nice_len,
 							      &next_hash,
-							      &offset);
+							      &offset,
+							      order);
 			if (length) {
 				/* Match found */
 				deflate_choose_match(c, length, offset, false,
@@ -2438,7 +2440,8 @@
 							  in_next + 1,
 							  in_end,
 							  length - 1,
-							  &next_hash);
+							  &next_hash,
+							  order);
 				in_next += length;
 			} else {
 				/* No match found */
@@ -2457,6 +2460,27 @@
 }
 
 /*
+ * An input of at most this many bytes is hashed into the first 2^12 buckets
+ * only, so that only they are cleared: clearing the whole table, 128 KB, cost
+ * more than compressing a short input.
+ */
+#define FASTEST_SHORT_INPUT	4096
+#define FASTEST_SHORT_HASH_ORDER	12
+
+static void
+deflate_compress_fastest(struct libdeflate_compressor * restrict c,
+			 const u8 *in, size_t in_nbytes,
+			 struct deflate_output_bitstream *os)
+{
+	if (in_nbytes <= FASTEST_SHORT_INPUT)
+		deflate_compress_fastest_order(c, in, in_nbytes, os,
+					       FASTEST_SHORT_HASH_ORDER);
+	else
+		deflate_compress_fastest_order(c, in, in_nbytes, os,
+					       HT_MATCHFINDER_HASH_ORDER);
+}
+
+/*
  * This is the "greedy" DEFLATE compressor. It always chooses the longest match.
  */
 static void
--- a/lib/ht_matchfinder.h
+++ b/lib/ht_matchfinder.h
@@ -67,6 +67,18 @@
 	matchfinder_init((mf_pos_t *)mf, sizeof(*mf));
 }
 
+/*
+ * Prepare the first 2^order buckets only, for an input that the functions below
+ * are to hash with that order: a short input is done before the whole table
+ * could be cleared.
+ */
+static forceinline void
+ht_matchfinder_init_order(struct ht_matchfinder *mf, unsigned order)
+{
+	matchfinder_init((mf_pos_t *)mf,
+			 sizeof(mf->hash_tab[0]) << order);
+}
+
 static forceinline void
 ht_matchfinder_slide_window(struct ht_matchfinder *mf)
 {
@@ -81,7 +93,8 @@
 			     const u32 max_len,
 			     const u32 nice_len,
 			     u32 * const next_hash,
-			     u32 * const offset_ret)
+			     u32 * const offset_ret,
+			     const unsigned order)
 {
 	u32 best_len = 0;
 	const u8 *best_matchptr = in_next;
@@ -113,8 +126,7 @@
 
 	hash = *next_hash;
 	STATIC_ASSERT(HT_MATCHFINDER_REQUIRED_NBYTES == 5);
-	*next_hash = lz_hash(get_unaligned_le32(in_next + 1),
-			     HT_MATCHFINDER_HASH_ORDER);
+	*next_hash = lz_hash(get_unaligned_le32(in_next + 1), order);
 	seq = load_u32_unaligned(in_next);
 	prefetchw(&mf->hash_tab[*next_hash]);
 #if HT_MATCHFINDER_BUCKET_SIZE == 1
@@ -200,7 +212,8 @@
 			  const u8 *in_next,
 			  const u8 * const in_end,
 			  const u32 count,
-			  u32 * const next_hash)
+			  u32 * const next_hash,
+			  const unsigned order)
 {
 	s32 cur_pos = in_next - *in_base_p;
 	u32 hash;
@@ -222,8 +235,7 @@
 			mf->hash_tab[hash][i] = mf->hash_tab[hash][i - 1];
 		mf->hash_tab[hash][0] = cur_pos;
 
-		hash = lz_hash(get_unaligned_le32(++in_next),
-			       HT_MATCHFINDER_HASH_ORDER);
+		hash = lz_hash(get_unaligned_le32(++in_next), order);
 		cur_pos++;
 	} while (--remaining);
 
EOF
# A fourth: the search of the greedy and lazy levels can be set apart from the level (libdeflate_set_search()), and
# the greedy levels can leave a long match's positions out of their hash chains, as zlib's fastest levels do; so can
# the fastest level, whose hash table took every position of a key frame's long matches (a document's rows repeat the
# background of the rows above them), most of its time.
patch -p1 <<'EOF'
--- a/lib/deflate_compress.c
+++ b/lib/deflate_compress.c
@@ -499,6 +499,12 @@
 	 */
 	unsigned nice_match_length;
 
+	/*
+	 * The greedy compressor inserts the positions inside a match of at most
+	 * this length into its hash chains, and skips those of a longer match.
+	 */
+	unsigned longest_inserted_match;
+
 	/* Frequency counters for the current block */
 	struct deflate_freqs freqs;
 
@@ -2435,13 +2441,22 @@
 				/* Match found */
 				deflate_choose_match(c, length, offset, false,
 						     &seq);
-				ht_matchfinder_skip_bytes(&c->p.f.ht_mf,
-							  &in_cur_base,
-							  in_next + 1,
-							  in_end,
-							  length - 1,
-							  &next_hash,
-							  order);
+				if (length <= c->longest_inserted_match)
+					ht_matchfinder_skip_bytes(&c->p.f.ht_mf,
+								  &in_cur_base,
+								  in_next + 1,
+								  in_end,
+								  length - 1,
+								  &next_hash,
+								  order);
+				else
+					ht_matchfinder_skip_match(&c->p.f.ht_mf,
+								  &in_cur_base,
+								  in_next + 1,
+								  in_end,
+								  length - 1,
+								  &next_hash,
+								  order);
 				in_next += length;
 			} else {
 				/* No match found */
@@ -2534,12 +2549,20 @@
 				/* Match found */
 				deflate_choose_match(c, length, offset, true,
 						     &seq);
-				hc_matchfinder_skip_bytes(&c->p.g.hc_mf,
-							  &in_cur_base,
-							  in_next + 1,
-							  in_end,
-							  length - 1,
-							  next_hashes);
+				if (length <= c->longest_inserted_match)
+					hc_matchfinder_skip_bytes(&c->p.g.hc_mf,
+								  &in_cur_base,
+								  in_next + 1,
+								  in_end,
+								  length - 1,
+								  next_hashes);
+				else
+					hc_matchfinder_skip_match(&c->p.g.hc_mf,
+								  &in_cur_base,
+								  in_next + 1,
+								  in_end,
+								  length - 1,
+								  next_hashes);
 				in_next += length;
 			} else {
 				/* No match found */
@@ -3704,6 +3727,7 @@
 	 * compress very small inputs.
 	 */
 	c->max_passthrough_size = 55 - (compression_level * 4);
+	c->longest_inserted_match = DEFLATE_MAX_MATCH_LEN;
 
 	switch (compression_level) {
 	case 0:
@@ -3871,6 +3895,24 @@
 }
 
 LIBDEFLATEEXPORT void LIBDEFLATEAPI
+libdeflate_set_search(struct libdeflate_compressor *c,
+		      unsigned max_search_depth, unsigned nice_match_length,
+		      unsigned longest_inserted_match)
+{
+	if (c->compression_level == 1) {
+		c->longest_inserted_match = longest_inserted_match;
+		return;
+	}
+	if (c->compression_level < 2 || c->compression_level > 9)
+		return;
+	c->max_search_depth = MAX(max_search_depth, 1);
+	c->nice_match_length = MIN(MAX(nice_match_length,
+				       DEFLATE_MIN_MATCH_LEN),
+				   DEFLATE_MAX_MATCH_LEN);
+	c->longest_inserted_match = longest_inserted_match;
+}
+
+LIBDEFLATEEXPORT void LIBDEFLATEAPI
 libdeflate_free_compressor(struct libdeflate_compressor *c)
 {
 	libdeflate_aligned_free(c);
--- a/lib/hc_matchfinder.h
+++ b/lib/hc_matchfinder.h
@@ -399,4 +399,35 @@
 	next_hashes[1] = hash4;
 }
 
+/*
+ * Like hc_matchfinder_skip_bytes(), but leaves the positions out of the hash
+ * chains, and only hashes the one after them: a long match's own positions are
+ * copies of earlier ones, which the chains hold already.  Where the window
+ * would slide, they are inserted one by one as before.
+ */
+static forceinline void
+hc_matchfinder_skip_match(struct hc_matchfinder * const mf,
+			  const u8 ** const in_base_p,
+			  const u8 *in_next,
+			  const u8 * const in_end,
+			  const u32 count,
+			  u32 * const next_hashes)
+{
+	u32 next_hashseq;
+
+	if (unlikely(count + 5 > in_end - in_next))
+		return;
+	if (unlikely(in_next - *in_base_p + count >= MATCHFINDER_WINDOW_SIZE)) {
+		hc_matchfinder_skip_bytes(mf, in_base_p, in_next, in_end,
+					  count, next_hashes);
+		return;
+	}
+	next_hashseq = get_unaligned_le32(in_next + count);
+	next_hashes[0] = lz_hash(next_hashseq & 0xFFFFFF,
+				 HC_MATCHFINDER_HASH3_ORDER);
+	next_hashes[1] = lz_hash(next_hashseq, HC_MATCHFINDER_HASH4_ORDER);
+	prefetchw(&mf->hash3_tab[next_hashes[0]]);
+	prefetchw(&mf->hash4_tab[next_hashes[1]]);
+}
+
 #endif /* LIB_HC_MATCHFINDER_H */
--- a/lib/ht_matchfinder.h
+++ b/lib/ht_matchfinder.h
@@ -243,4 +243,33 @@
 	*next_hash = hash;
 }
 
+/*
+ * Like ht_matchfinder_skip_bytes(), but leaves the positions out of the hash
+ * table, and only hashes the one after them: a long match's own positions are
+ * copies of earlier ones.  Where the window would slide, they are inserted one
+ * by one as before.
+ */
+static forceinline void
+ht_matchfinder_skip_match(struct ht_matchfinder * const mf,
+			  const u8 ** const in_base_p,
+			  const u8 *in_next,
+			  const u8 * const in_end,
+			  const u32 count,
+			  u32 * const next_hash,
+			  const unsigned order)
+{
+	u32 hash;
+
+	if (unlikely(count + HT_MATCHFINDER_REQUIRED_NBYTES > in_end - in_next))
+		return;
+	if (unlikely(in_next - *in_base_p + count >= MATCHFINDER_WINDOW_SIZE)) {
+		ht_matchfinder_skip_bytes(mf, in_base_p, in_next, in_end,
+					  count, next_hash, order);
+		return;
+	}
+	hash = lz_hash(get_unaligned_le32(in_next + count), order);
+	prefetchw(&mf->hash_tab[hash]);
+	*next_hash = hash;
+}
+
 #endif /* LIB_HT_MATCHFINDER_H */
--- a/libdeflate.h
+++ b/libdeflate.h
@@ -159,6 +159,19 @@
 			       size_t in_nbytes);
 
 /*
+ * libdeflate_set_search() sets how far a compressor of levels 2 to 9 searches
+ * for matches: the most candidates that it looks at for one position, and the
+ * length of a match that it takes at once without looking further.  The greedy
+ * levels (2 to 4) also skip the positions inside a match longer than
+ * 'longest_inserted_match', where they would hash each, and so does level 1,
+ * for which that is all that this sets.  Other levels ignore it.
+ */
+LIBDEFLATEEXPORT void LIBDEFLATEAPI
+libdeflate_set_search(struct libdeflate_compressor *compressor,
+		      unsigned max_search_depth, unsigned nice_match_length,
+		      unsigned longest_inserted_match);
+
+/*
  * libdeflate_free_compressor() frees a compressor that was allocated with
  * libdeflate_alloc_compressor().  If a NULL pointer is passed in, no action is
  * taken.
EOF
# A fifth: a short stream's one block spent more on its codes' fixed work than on its few hundred symbols. The codewords
# of unused symbols are neither counted nor made, the unused symbols' zero lengths are passed four at a time, and the
# codewords of the match lengths are made for the length slots that the block used. The output does not change.
patch -p1 <<'EOF'
--- a/lib/deflate_compress.c
+++ b/lib/deflate_compress.c
@@ -854,9 +854,14 @@
 
 	memset(counters, 0, num_counters * sizeof(counters[0]));
 
-	/* Count the frequencies. */
-	for (sym = 0; sym < num_syms; sym++)
-		counters[MIN(freqs[sym], num_counters - 1)]++;
+	/*
+	 * Count the frequencies.  The zero-th counter is not read: the unused
+	 * symbols, most of a short block's, would each wait on the one before.
+	 */
+	for (sym = 0; sym < num_syms; sym++) {
+		if (freqs[sym] != 0)
+			counters[MIN(freqs[sym], num_counters - 1)]++;
+	}
 
 	/*
 	 * Make the counters cumulative, ignoring the zero-th, which counted
@@ -1197,6 +1202,12 @@
 			(next_codewords[len - 1] + len_counts[len - 1]) << 1;
 
 	for (sym = 0; sym < num_syms; sym++) {
+		/*
+		 * An unused symbol's codeword is never written: a short block
+		 * uses few of the 288, and each would wait on the one before.
+		 */
+		if (lens[sym] == 0)
+			continue;
 		/* DEFLATE requires bit-reversed codewords. */
 		A[sym] = reverse_codeword(next_codewords[lens[sym]]++,
 					  lens[sym]);
@@ -1474,10 +1485,15 @@
 		len = lens[run_start];
 
 		/* Extend the run. */
-		run_end = run_start;
-		do {
+		run_end = run_start + 1;
+		/* The unused symbols' zeros, four at a time. */
+		if (len == 0) {
+			while (run_end + 4 <= num_lens &&
+			       load_u32_unaligned(&lens[run_end]) == 0)
+				run_end += 4;
+		}
+		while (run_end != num_lens && len == lens[run_end])
 			run_end++;
-		} while (run_end != num_lens && len == lens[run_end]);
 
 		if (len == 0) {
 			/* Run of zeroes. */
@@ -1610,7 +1626,8 @@
  */
 static void
 deflate_compute_full_len_codewords(struct libdeflate_compressor *c,
-				   const struct deflate_codes *codes)
+				   const struct deflate_codes *codes,
+				   bool used_only)
 {
 	unsigned len;
 
@@ -1619,9 +1636,22 @@
 
 	for (len = DEFLATE_MIN_MATCH_LEN; len <= DEFLATE_MAX_MATCH_LEN; len++) {
 		unsigned slot = deflate_length_slot[len];
-		unsigned litlen_sym = DEFLATE_FIRST_LEN_SYM + slot;
-		u32 extra_bits = len - deflate_length_slot_base[slot];
+		unsigned litlen_sym;
+		u32 extra_bits;
 
+		/*
+		 * With the block's frequencies at hand, the lengths of an
+		 * unused slot are skipped: no match has them.
+		 */
+		if (used_only &&
+		    c->freqs.litlen[DEFLATE_FIRST_LEN_SYM + slot] == 0) {
+			len = (slot + 1 < ARRAY_LEN(deflate_length_slot_base) ?
+			       deflate_length_slot_base[slot + 1] :
+			       DEFLATE_MAX_MATCH_LEN + 1) - 1;
+			continue;
+		}
+		litlen_sym = DEFLATE_FIRST_LEN_SYM + slot;
+		extra_bits = len - deflate_length_slot_base[slot];
 		c->o.length.codewords[len] =
 			codes->codewords.litlen[litlen_sym] |
 			(extra_bits << codes->lens.litlen[litlen_sym]);
@@ -1885,7 +1915,7 @@
 
 	/* Output the literals and matches for a dynamic or static block. */
 	ASSERT(bitcount <= 7);
-	deflate_compute_full_len_codewords(c, codes);
+	deflate_compute_full_len_codewords(c, codes, sequences != NULL);
 #if SUPPORT_NEAR_OPTIMAL_PARSING
 	if (sequences == NULL) {
 		/* Output the literals and matches from the minimum-cost path */
EOF
# A sixth: the greedy levels can leave out matches of 3 bytes (libdeflate_set_shortest_match()). The screen codec's
# streams are mostly 4-byte pixels, where a 3-byte match rarely pays for itself, and the table of 3-byte sequences was
# read and written at every position: without it, a key frame's bands of text or a web page deflate in 0.86 of the
# time, to a few bytes fewer.
patch -p1 <<'EOF'
--- a/lib/deflate_compress.c
+++ b/lib/deflate_compress.c
@@ -2527,11 +2527,14 @@
 
 /*
  * This is the "greedy" DEFLATE compressor. It always chooses the longest match.
+ * Without 'use_hash3' it takes no match of 3 bytes, and neither reads nor
+ * writes their hash table.
  */
-static void
-deflate_compress_greedy(struct libdeflate_compressor * restrict c,
-			const u8 *in, size_t in_nbytes,
-			struct deflate_output_bitstream *os)
+static forceinline void
+deflate_compress_greedy_generic(struct libdeflate_compressor * restrict c,
+				const u8 *in, size_t in_nbytes,
+				struct deflate_output_bitstream *os,
+				const bool use_hash3)
 {
 	const u8 *in_next = in;
 	const u8 *in_end = in_next + in_nbytes;
@@ -2556,13 +2559,15 @@
 		min_len = calculate_min_match_len(in_next,
 						  in_max_block_end - in_next,
 						  c->max_search_depth);
+		if (!use_hash3)
+			min_len = MAX(min_len, 4);
 		do {
 			u32 length;
 			u32 offset;
 
 			adjust_max_and_nice_len(&max_len, &nice_len,
 						in_end - in_next);
-			length = hc_matchfinder_longest_match(
+			length = hc_matchfinder_longest_match_generic(
 						&c->p.g.hc_mf,
 						&in_cur_base,
 						in_next,
@@ -2571,7 +2576,8 @@
 						nice_len,
 						c->max_search_depth,
 						next_hashes,
-						&offset);
+						&offset,
+						use_hash3);
 
 			if (length >= min_len &&
 			    (length > DEFLATE_MIN_MATCH_LEN ||
@@ -2580,12 +2586,13 @@
 				deflate_choose_match(c, length, offset, true,
 						     &seq);
 				if (length <= c->longest_inserted_match)
-					hc_matchfinder_skip_bytes(&c->p.g.hc_mf,
-								  &in_cur_base,
-								  in_next + 1,
-								  in_end,
-								  length - 1,
-								  next_hashes);
+					hc_matchfinder_skip_bytes_generic(
+							&c->p.g.hc_mf,
+							&in_cur_base,
+							in_next + 1, in_end,
+							length - 1,
+							next_hashes,
+							use_hash3);
 				else
 					hc_matchfinder_skip_match(&c->p.g.hc_mf,
 								  &in_cur_base,
@@ -2612,6 +2619,22 @@
 	} while (in_next != in_end && os->next < os->end);
 }
 
+static void
+deflate_compress_greedy(struct libdeflate_compressor * restrict c,
+			const u8 *in, size_t in_nbytes,
+			struct deflate_output_bitstream *os)
+{
+	deflate_compress_greedy_generic(c, in, in_nbytes, os, true);
+}
+
+static void
+deflate_compress_greedy_long(struct libdeflate_compressor * restrict c,
+			     const u8 *in, size_t in_nbytes,
+			     struct deflate_output_bitstream *os)
+{
+	deflate_compress_greedy_generic(c, in, in_nbytes, os, false);
+}
+
 static forceinline void
 deflate_compress_lazy_generic(struct libdeflate_compressor * restrict c,
 			      const u8 *in, size_t in_nbytes,
@@ -3943,6 +3966,16 @@
 }
 
 LIBDEFLATEEXPORT void LIBDEFLATEAPI
+libdeflate_set_shortest_match(struct libdeflate_compressor *c,
+			      unsigned length)
+{
+	if (c->compression_level < 2 || c->compression_level > 4)
+		return;
+	c->impl = length > DEFLATE_MIN_MATCH_LEN ? deflate_compress_greedy_long :
+						    deflate_compress_greedy;
+}
+
+LIBDEFLATEEXPORT void LIBDEFLATEAPI
 libdeflate_free_compressor(struct libdeflate_compressor *c)
 {
 	libdeflate_aligned_free(c);
--- a/lib/hc_matchfinder.h
+++ b/lib/hc_matchfinder.h
@@ -181,15 +181,16 @@
  * 'best_len' was found.
  */
 static forceinline u32
-hc_matchfinder_longest_match(struct hc_matchfinder * const mf,
-			     const u8 ** const in_base_p,
-			     const u8 * const in_next,
-			     u32 best_len,
-			     const u32 max_len,
-			     const u32 nice_len,
-			     const u32 max_search_depth,
-			     u32 * const next_hashes,
-			     u32 * const offset_ret)
+hc_matchfinder_longest_match_generic(struct hc_matchfinder * const mf,
+				     const u8 ** const in_base_p,
+				     const u8 * const in_next,
+				     u32 best_len,
+				     const u32 max_len,
+				     const u32 nice_len,
+				     const u32 max_search_depth,
+				     u32 * const next_hashes,
+				     u32 * const offset_ret,
+				     const bool use_hash3)
 {
 	u32 depth_remaining = max_search_depth;
 	const u8 *best_matchptr = in_next;
@@ -220,12 +221,13 @@
 	hash4 = next_hashes[1];
 
 	/* From the hash buckets, get the first node of each linked list.  */
-	cur_node3 = mf->hash3_tab[hash3];
+	cur_node3 = use_hash3 ? mf->hash3_tab[hash3] : 0;
 	cur_node4 = mf->hash4_tab[hash4];
 
 	/* Update for length 3 matches.  This replaces the singleton node in the
 	 * 'hash3' bucket with the node for the current sequence.  */
-	mf->hash3_tab[hash3] = cur_pos;
+	if (use_hash3)
+		mf->hash3_tab[hash3] = cur_pos;
 
 	/* Update for length 4 matches.  This prepends the node for the current
 	 * sequence to the linked list in the 'hash4' bucket.  */
@@ -234,21 +236,24 @@
 
 	/* Compute the next hash codes.  */
 	next_hashseq = get_unaligned_le32(in_next + 1);
-	next_hashes[0] = lz_hash(next_hashseq & 0xFFFFFF, HC_MATCHFINDER_HASH3_ORDER);
+	if (use_hash3) {
+		next_hashes[0] = lz_hash(next_hashseq & 0xFFFFFF,
+					 HC_MATCHFINDER_HASH3_ORDER);
+		prefetchw(&mf->hash3_tab[next_hashes[0]]);
+	}
 	next_hashes[1] = lz_hash(next_hashseq, HC_MATCHFINDER_HASH4_ORDER);
-	prefetchw(&mf->hash3_tab[next_hashes[0]]);
 	prefetchw(&mf->hash4_tab[next_hashes[1]]);
 
 	if (best_len < 4) {  /* No match of length >= 4 found yet?  */
 
 		/* Check for a length 3 match if needed.  */
 
-		if (cur_node3 <= cutoff)
+		if (use_hash3 && cur_node3 <= cutoff)
 			goto out;
 
 		seq4 = load_u32_unaligned(in_next);
 
-		if (best_len < 3) {
+		if (use_hash3 && best_len < 3) {
 			matchptr = &in_base[cur_node3];
 			if (load_u24_unaligned(matchptr) == loaded_u32_to_u24(seq4)) {
 				best_len = 3;
@@ -338,6 +343,24 @@
 	return best_len;
 }
 
+static forceinline u32
+hc_matchfinder_longest_match(struct hc_matchfinder * const mf,
+			     const u8 ** const in_base_p,
+			     const u8 * const in_next,
+			     u32 best_len,
+			     const u32 max_len,
+			     const u32 nice_len,
+			     const u32 max_search_depth,
+			     u32 * const next_hashes,
+			     u32 * const offset_ret)
+{
+	return hc_matchfinder_longest_match_generic(mf, in_base_p, in_next,
+						    best_len, max_len,
+						    nice_len, max_search_depth,
+						    next_hashes, offset_ret,
+						    true);
+}
+
 /*
  * Advance the matchfinder, but don't search for matches.
  *
@@ -359,12 +382,13 @@
  *	the sequence beginning at @in_next + @count.
  */
 static forceinline void
-hc_matchfinder_skip_bytes(struct hc_matchfinder * const mf,
-			  const u8 ** const in_base_p,
-			  const u8 *in_next,
-			  const u8 * const in_end,
-			  const u32 count,
-			  u32 * const next_hashes)
+hc_matchfinder_skip_bytes_generic(struct hc_matchfinder * const mf,
+				  const u8 ** const in_base_p,
+				  const u8 *in_next,
+				  const u8 * const in_end,
+				  const u32 count,
+				  u32 * const next_hashes,
+				  const bool use_hash3)
 {
 	u32 cur_pos;
 	u32 hash3, hash4;
@@ -383,22 +407,38 @@
 			*in_base_p += MATCHFINDER_WINDOW_SIZE;
 			cur_pos = 0;
 		}
-		mf->hash3_tab[hash3] = cur_pos;
+		if (use_hash3)
+			mf->hash3_tab[hash3] = cur_pos;
 		mf->next_tab[cur_pos] = mf->hash4_tab[hash4];
 		mf->hash4_tab[hash4] = cur_pos;
 
 		next_hashseq = get_unaligned_le32(++in_next);
-		hash3 = lz_hash(next_hashseq & 0xFFFFFF, HC_MATCHFINDER_HASH3_ORDER);
+		if (use_hash3)
+			hash3 = lz_hash(next_hashseq & 0xFFFFFF,
+					HC_MATCHFINDER_HASH3_ORDER);
 		hash4 = lz_hash(next_hashseq, HC_MATCHFINDER_HASH4_ORDER);
 		cur_pos++;
 	} while (--remaining);
 
-	prefetchw(&mf->hash3_tab[hash3]);
+	if (use_hash3)
+		prefetchw(&mf->hash3_tab[hash3]);
 	prefetchw(&mf->hash4_tab[hash4]);
 	next_hashes[0] = hash3;
 	next_hashes[1] = hash4;
 }
 
+static forceinline void
+hc_matchfinder_skip_bytes(struct hc_matchfinder * const mf,
+			  const u8 ** const in_base_p,
+			  const u8 *in_next,
+			  const u8 * const in_end,
+			  const u32 count,
+			  u32 * const next_hashes)
+{
+	hc_matchfinder_skip_bytes_generic(mf, in_base_p, in_next, in_end,
+					  count, next_hashes, true);
+}
+
 /*
  * Like hc_matchfinder_skip_bytes(), but leaves the positions out of the hash
  * chains, and only hashes the one after them: a long match's own positions are
--- a/libdeflate.h
+++ b/libdeflate.h
@@ -172,6 +172,16 @@
 		      unsigned longest_inserted_match);
 
 /*
+ * libdeflate_set_shortest_match() sets the shortest match that a compressor of
+ * levels 2 to 4 takes: 3 bytes, as the format allows, or 4, which leaves out
+ * the table of 3-byte sequences that it would read and write at every
+ * position.  Longer lengths count as 4.  Other levels ignore it.
+ */
+LIBDEFLATEEXPORT void LIBDEFLATEAPI
+libdeflate_set_shortest_match(struct libdeflate_compressor *compressor,
+			      unsigned length);
+
+/*
  * libdeflate_free_compressor() frees a compressor that was allocated with
  * libdeflate_alloc_compressor().  If a NULL pointer is passed in, no action is
  * taken.
EOF
"$TARGET-gcc" $LIBRARY_FLAGS -I. -c lib/*.c lib/x86/*.c
"$TARGET-ar" rcs "$PREFIX/lib/libdeflate.a" ./*.o
cp libdeflate.h "$PREFIX/include"
