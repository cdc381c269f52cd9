-- Settings database (rurar-setting.mdb): one per PC.
-- Run once, as one script in one transaction, on a new empty keyed file.
--
-- Declared types: TEXT, INTEGER, REAL, BOOLEAN (stored 1 and 0), BLOB.

-- The one row of per-PC configuration. The installation seeds it with every
-- field set; the program never adds or deletes a row, so the table has no
-- key and no defaults.
CREATE TABLE tbl_Setting (
    Color_Theme     INTEGER,    -- &H00BBGGRR
    Ogat_City       TEXT,       -- City of tbl_City_Oghat whose prayer times are announced
    Monasebat_View  BOOLEAN,    -- show the day's occasion under the reminder list
    Auto_Lock       BOOLEAN,
    Time_Lock       INTEGER,    -- idle minutes before the automatic lock
    Auto_Start      BOOLEAN,    -- start with the desktop session
    Elame_Azan      BOOLEAN,
    R_Network       BOOLEAN,    -- use the shared contacts file named by Server_Path
    Server_Path     TEXT,
    R_Header        TEXT,       -- heading of the contact-list and profile reports
    R_Foter         TEXT,       -- footer of the same reports
    -- contact list grid: which of the twelve columns are shown ...
    C_FName         BOOLEAN,
    C_LName         BOOLEAN,
    C_Full          BOOLEAN,
    C_Company       BOOLEAN,
    C_Group         BOOLEAN,
    C_Sex           BOOLEAN,
    C_H_Tel         BOOLEAN,
    C_H_Tel1        BOOLEAN,
    C_W_Tel         BOOLEAN,
    C_W_Tel1        BOOLEAN,
    C_Mobile        BOOLEAN,
    C_Mobile1       BOOLEAN,
    -- ... their widths in twips ...
    C_FName_W       REAL,
    C_LName_W       REAL,
    C_Full_W        REAL,
    C_Company_W     REAL,
    C_Group_W       REAL,
    C_Sex_W         REAL,
    C_H_Tel_W       REAL,
    C_H_Tel1_W      REAL,
    C_W_Tel_W       REAL,
    C_W_Tel1_W      REAL,
    C_Mobile_W      REAL,
    C_Mobile1_W     REAL,
    -- ... and the sort order: 0 none, 1 FName, 2 LName, 3 Full_Search, 4 Company
    Sort_ID         INTEGER
);

-- Firing state of each reminder of this PC. The definition with the same ID
-- lives in tbl_Reminder of the local contacts file; the ID is copied from it,
-- never generated here.
CREATE TABLE tbl_Reminder (
    ID          INTEGER PRIMARY KEY,
    State       TEXT,       -- 'ON' or 'OFF'
    R_Complete  TEXT        -- '0' or the Shamsi date (yyyy/mm/dd) of the last firing
);

-- The reminder engine reads the rows that are 'ON' every ten seconds.
CREATE INDEX idx_Reminder_State ON tbl_Reminder (State);
