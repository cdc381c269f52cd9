/* The plain text of pages a file handle of the engine has read, decrypted and
 * checked, so that a page read again while its bytes on the file are still
 * those it had is handed out without being decrypted and checked again.
 *
 * What it is for: when another connection commits, the engine drops its whole
 * page cache (it cannot tell which pages changed), and every page a search
 * needs is read from the file again. Most of them are as they were; checking
 * each again (an HMAC over the page, then the decryption) is most of what
 * reading it costs. A page's plain text depends only on its bytes on the file,
 * its number and the key, so a page whose bytes are the same, byte for byte,
 * as when it was checked gives the same plain text; a changed page (another
 * connection's write gives it new bytes) is decrypted and checked as always.
 * scripts/fetch_engine.sh routes the engine's reads of whole pages through
 * here, and empties the pages whenever the handle's key is set.
 *
 * A handle keeps none until it is asked to (a file control, RURAR_FCNTL_PLAIN_PAGES
 * in plain_pages.h). The pages are held in sets of a few, each page number in
 * one set, the set's least recently used page making room for a new one. */
#include "plain_pages.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

enum { kWays = 8 };

typedef struct Entry {
    uint32_t pageNo;      /* 0: none (pages are numbered from 1) */
    uint64_t used;        /* the handle's clock when last kept or handed out */
    unsigned char* bytes; /* the page as on the file, then as decrypted */
} Entry;

struct RurarPlainPages {
    int pageSize;      /* of the pages held; another size empties them */
    uint32_t sets;     /* a power of two */
    uint64_t clock;
    Entry* pending;    /* taken for a page being decrypted (rurar_plain_pages_keep) */
    uint32_t pendingPage;
    Entry entries[];   /* sets * kWays */
};

static void dropBytes(RurarPlainPages* p)
{
    for (uint32_t i = 0; i < p->sets * kWays; ++i) {
        free(p->entries[i].bytes);
        p->entries[i].bytes = NULL;
        p->entries[i].pageNo = 0;
    }
    p->pending = NULL;
}

void rurar_plain_pages_free(RurarPlainPages** pages)
{
    if (*pages) {
        dropBytes(*pages);
        free(*pages);
        *pages = NULL;
    }
}

int rurar_plain_pages_size(RurarPlainPages** pages, int count)
{
    rurar_plain_pages_free(pages);
    if (count < kWays)
        return 0;
    uint32_t sets = 1;
    while (sets * 2 * kWays <= (uint32_t)count && sets < (1u << 20))
        sets *= 2;
    RurarPlainPages* p = calloc(1, sizeof(RurarPlainPages) + sizeof(Entry) * sets * kWays);
    if (!p)
        return 1;
    p->sets = sets;
    *pages = p;
    return 0;
}

void rurar_plain_pages_forget(RurarPlainPages* p)
{
    if (!p)
        return;
    for (uint32_t i = 0; i < p->sets * kWays; ++i)
        p->entries[i].pageNo = 0;
    p->pending = NULL;
}

static Entry* setOf(RurarPlainPages* p, uint32_t pageNo)
{
    /* Neighbouring pages fall in different sets. */
    return &p->entries[(pageNo * 2654435761u >> 8) % p->sets * kWays];
}

int rurar_plain_pages_take(RurarPlainPages* p, uint32_t pageNo, unsigned char* data, int pageSize)
{
    if (!p || pageNo == 0 || pageSize <= 0)
        return 0;
    p->pending = NULL;
    if (pageSize != p->pageSize) {
        dropBytes(p);
        p->pageSize = pageSize;
    }
    Entry* set = setOf(p, pageNo);
    Entry* room = NULL;
    for (int i = 0; i < kWays; ++i) {
        Entry* e = &set[i];
        if (e->pageNo == pageNo) {
            if (memcmp(e->bytes, data, (size_t)pageSize) == 0) {
                memcpy(data, e->bytes + pageSize, (size_t)pageSize);
                e->used = ++p->clock;
                return 1;
            }
            room = e; /* changed on the file: its place is taken again */
            break;
        }
        if (!room || (room->pageNo != 0 && (e->pageNo == 0 || e->used < room->used)))
            room = e;
    }
    room->pageNo = 0;
    if (!room->bytes && !(room->bytes = malloc(2 * (size_t)pageSize)))
        return 0;
    memcpy(room->bytes, data, (size_t)pageSize);
    p->pending = room;
    p->pendingPage = pageNo;
    return 0;
}

void rurar_plain_pages_keep(RurarPlainPages* p, uint32_t pageNo, const unsigned char* plain, int checked)
{
    if (!p || !p->pending || p->pendingPage != pageNo)
        return;
    Entry* e = p->pending;
    p->pending = NULL;
    if (!checked)
        return;
    memcpy(e->bytes + p->pageSize, plain, (size_t)p->pageSize);
    e->pageNo = pageNo;
    e->used = ++p->clock;
}
