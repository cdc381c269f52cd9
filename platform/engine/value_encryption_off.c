/* The engine's source registers its value-level encryption functions on every
 * connection. The program uses none of them, and the engine is built without
 * the ciphers they need (cmake/engine.cmake): their registration registers
 * nothing. */
#include <sqlite3.h>

int sqlite3_vle_init(sqlite3* db, char** error, const sqlite3_api_routines* api)
{
    (void)db;
    (void)error;
    (void)api;
    return SQLITE_OK;
}
