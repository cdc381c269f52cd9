# The database engine: SQLite with SQLCipher-compatible encryption (SQLite3
# Multiple Ciphers), built here from its one-file source as a static library
# with the options below. scripts/fetch_engine.sh brings the source into the
# build folder when it is configured (pinned, hash-checked, never committed).
#
# Target: rurar_sqlite (include <sqlite3.h>).

set(RURAR_ENGINE_DIR ${CMAKE_BINARY_DIR}/_deps/engine)
execute_process(
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/fetch_engine.sh ${RURAR_ENGINE_DIR}
  RESULT_VARIABLE _engine_fetched)
if(NOT _engine_fetched EQUAL 0)
  message(FATAL_ERROR "the database engine's source could not be fetched (scripts/fetch_engine.sh)")
endif()

add_library(rurar_sqlite STATIC ${RURAR_ENGINE_DIR}/sqlite3.c
            ${CMAKE_SOURCE_DIR}/platform/engine/value_encryption_off.c
            ${CMAKE_SOURCE_DIR}/platform/engine/sha1_by_cpu.c
            ${CMAKE_SOURCE_DIR}/platform/engine/aes_cbc_by_cpu.c
            ${CMAKE_SOURCE_DIR}/platform/engine/plain_pages.c)
target_include_directories(rurar_sqlite SYSTEM PUBLIC ${RURAR_ENGINE_DIR})
target_include_directories(rurar_sqlite PRIVATE ${CMAKE_SOURCE_DIR}/platform/engine)
set_target_properties(rurar_sqlite PROPERTIES C_STANDARD 11 POSITION_INDEPENDENT_CODE ON AUTOMOC OFF AUTORCC OFF)
# The engine's own code is not ours to warn about.
target_compile_options(rurar_sqlite PRIVATE -w)
target_compile_definitions(rurar_sqlite
  PUBLIC
    # The headers declare the key functions (sqlite3_key, ...) with these.
    SQLITE_HAS_CODEC=1
  PRIVATE
    # Connections may be used from several threads, each on one thread at a time.
    SQLITE_THREADSAFE=1
    # Double quotes name columns and tables only, never strings.
    SQLITE_DQS=0
    # No code is ever loaded from a file.
    SQLITE_OMIT_LOAD_EXTENSION
    SQLITE_OMIT_DEPRECATED
    SQLITE_OMIT_SHARED_CACHE
    # The search index (FTS4) and its measured alternative (FTS5).
    SQLITE_ENABLE_FTS3
    SQLITE_ENABLE_FTS4
    SQLITE_ENABLE_FTS5
    # The record sets ask which table and column a result column reads.
    SQLITE_ENABLE_COLUMN_METADATA
    # As the engine before: deleted rows are overwritten in the file, temporary
    # tables live in memory, a statement is compiled again up to 25 times when
    # another connection changes the schema meanwhile.
    SQLITE_SECURE_DELETE
    SQLITE_TEMP_STORE=2
    SQLITE_MAX_SCHEMA_RETRY=25
    SQLITE_DEFAULT_MEMSTATUS=0
    SQLITE_USE_URI=0
    # SQLCipher's format of version 3 (PBKDF2-HMAC-SHA1 of 64,000 rounds,
    # HMAC-SHA1 per page, pages of 1 KiB unless set): the files of every
    # earlier version, readable by Debian's sqlcipher. No other cipher.
    CODEC_TYPE=CODEC_TYPE_SQLCIPHER
    SQLCIPHER_VERSION_DEFAULT=3
    SQLITE3MC_USE_SQLCIPHER_LEGACY
    HAVE_CIPHER_AES_128_CBC=0
    HAVE_CIPHER_AES_256_CBC=0
    HAVE_CIPHER_CHACHA20=0
    HAVE_CIPHER_RC4=0
    HAVE_CIPHER_ASCON128=0
    HAVE_CIPHER_AEGIS=0)
find_package(Threads REQUIRED)
target_link_libraries(rurar_sqlite PUBLIC Threads::Threads m)
