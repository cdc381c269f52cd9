/* The plain text of the pages an encrypted file's handle has read and checked,
 * handed out again while their bytes on the file are unchanged (plain_pages.c). */
#ifndef RURAR_PLAIN_PAGES_H
#define RURAR_PLAIN_PAGES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* sqlite3_file_control(db, "main", RURAR_FCNTL_PLAIN_PAGES, &count): the main
 * file's handle keeps up to `count` pages (an int; 0 keeps none, the default)
 * from now on. SQLITE_NOMEM when there is no room for their table. */
#define RURAR_FCNTL_PLAIN_PAGES 0x52505001

typedef struct RurarPlainPages RurarPlainPages;

/* Keeps up to `count` pages in *pages from now on (none below a few), what it
 * kept forgotten; nonzero when there is no room for it. */
int rurar_plain_pages_size(RurarPlainPages** pages, int count);
void rurar_plain_pages_free(RurarPlainPages** pages);
/* Forgets every page (the key changed). */
void rurar_plain_pages_forget(RurarPlainPages* pages);
/* `data`, page `pageNo` as just read from the file: 1 when it is a page kept,
 * byte for byte, and `data` now holds its plain text. Otherwise 0, and the
 * page's place is held for rurar_plain_pages_keep(), to be called right after
 * the page was decrypted. */
int rurar_plain_pages_take(RurarPlainPages* pages, uint32_t pageNo, unsigned char* data, int pageSize);
/* `plain`, page `pageNo` decrypted; `checked` when it passed its check (only
 * then is it kept). */
void rurar_plain_pages_keep(RurarPlainPages* pages, uint32_t pageNo, const unsigned char* plain, int checked);

#ifdef __cplusplus
}
#endif

#endif
