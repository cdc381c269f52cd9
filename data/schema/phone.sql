-- Contacts database (rurar-phone.mdb). The local file holds everything the
-- users share plus the reminder definitions of this PC; a shared copy on the
-- network (network mode) has the same structure.
-- Run once, as one script in one transaction, on a new empty keyed file.
--
-- Declared types: TEXT, INTEGER, REAL, BOOLEAN (stored 1 and 0), BLOB.
-- Keys: every AutoNumber ID is AUTOINCREMENT, so an ID is never handed out
-- again after its row was deleted. Tables without ID are reached by rowid.
-- A text never given a value stays NULL, apart from the empty text.

-- Contacts -----------------------------------------------------------------

CREATE TABLE tbl_Contacts (
    ID              INTEGER PRIMARY KEY AUTOINCREMENT,
    FName           TEXT,
    LName           TEXT,
    Company         TEXT,
    Email           TEXT,
    Email1          TEXT,
    Email2          TEXT,
    Website         TEXT,
    Weblog          TEXT,
    Facebook        TEXT,
    Twitter         TEXT,
    "Google+"       TEXT,
    Linkdon         TEXT,
    Other_Web       TEXT,
    H_Tel           TEXT,
    H_Tel1          TEXT,
    H_Fax           TEXT,
    W_Tel           TEXT,
    W_Tel1          TEXT,
    W_Fax           TEXT,
    Mobile          TEXT,
    Mobile1         TEXT,
    Fax             TEXT,
    Other_Tel       TEXT,
    H_P_Code        TEXT,
    W_P_Code        TEXT,
    Other_P_Code    TEXT,
    H_Address       TEXT,
    W_Address       TEXT,
    Other_Address   TEXT,
    T_Tavalod       TEXT,       -- birth date as typed: "yyyy/mm/dd", open places "_"
    "Group"         TEXT,       -- G_Name of the group (a copy of the name)
    Sex             TEXT,
    Picture         TEXT,       -- full path of the picture file
    -- derived at every save by the contact editors
    Full_Name       TEXT,
    Full_Search     TEXT,
    QFull_Name      TEXT,
    V_FName         TEXT,
    V_LName         TEXT,
    V_Company       TEXT,
    V_Group         TEXT,
    V_H_Tel         TEXT,
    V_H_Tel1        TEXT,
    V_W_Tel         TEXT,
    V_W_Tel1        TEXT,
    V_Mobile        TEXT,
    V_Mobile1       TEXT,
    V_Sex           TEXT
);

-- Contact groups, found by their place in the list or by name.
CREATE TABLE tbl_Group (
    G_Name          TEXT
);

-- Users and their thirty access rights; a new user has every right.
CREATE TABLE tbl_User (
    ID              INTEGER PRIMARY KEY AUTOINCREMENT,
    U_Name          TEXT,
    Password        TEXT,       -- salted hash, or a scrambled value
    C_Add           BOOLEAN DEFAULT 1,
    C_Edit          BOOLEAN DEFAULT 1,
    C_Del           BOOLEAN DEFAULT 1,
    R_Add           BOOLEAN DEFAULT 1,
    R_Edit          BOOLEAN DEFAULT 1,
    R_Del           BOOLEAN DEFAULT 1,
    P_Tools         BOOLEAN DEFAULT 1,
    S_Email         BOOLEAN DEFAULT 1,
    C_Print         BOOLEAN DEFAULT 1,
    P_Detail        BOOLEAN DEFAULT 1,
    P_Export        BOOLEAN DEFAULT 1,
    P_Group         BOOLEAN DEFAULT 1,
    F_Send          BOOLEAN DEFAULT 1,
    F_Recive        BOOLEAN DEFAULT 1,
    F_View          BOOLEAN DEFAULT 1,
    M_Window        BOOLEAN DEFAULT 1,
    M_Sent          BOOLEAN DEFAULT 1,
    M_Del           BOOLEAN DEFAULT 1,
    P_Backup        BOOLEAN DEFAULT 1,
    P_Restore       BOOLEAN DEFAULT 1,
    P_User          BOOLEAN DEFAULT 1,
    P_Need          BOOLEAN DEFAULT 1,
    S_Window        BOOLEAN DEFAULT 1,
    P_Skin          BOOLEAN DEFAULT 1,
    P_Lock          BOOLEAN DEFAULT 1,
    P_Column        BOOLEAN DEFAULT 1,
    P_Monasebat     BOOLEAN DEFAULT 1,
    P_Ogat          BOOLEAN DEFAULT 1,
    P_Print         BOOLEAN DEFAULT 1,
    P_Network       BOOLEAN DEFAULT 1
);

-- Reminders ----------------------------------------------------------------

-- Definitions of the reminders of this PC (always read from the local file;
-- the firing state lives beside the settings under the same ID). Every field
-- but ID is written as text.
CREATE TABLE tbl_Reminder (
    ID              INTEGER PRIMARY KEY AUTOINCREMENT,
    Subject         TEXT,
    Subject_V       TEXT,       -- one blank, then Subject
    Matn            TEXT,
    R_Type          TEXT,       -- 'Once', 'EDay', 'EWeek', 'EMonth'
    View_Type       TEXT,
    R_Date          TEXT,       -- yyyy/mm/dd
    Weekday         TEXT,
    R_Month         TEXT,       -- day of the month, '1' to '31'
    R_Time          TEXT,       -- hh:mm
    R_Hour          TEXT,
    R_Min           TEXT,
    Count           TEXT,
    State           TEXT,       -- 'ON' or 'OFF'
    R_Complete      TEXT,       -- '0' or the date of the last firing
    R_Pause         TEXT,       -- snooze minutes
    U_Creator       TEXT        -- U_Name of the user who last saved it
);

-- Messages and faxes ---------------------------------------------------------
-- Dates, times and names of these tables are stored behind one leading blank.

-- The sender's copy of each message, and the drafts.
CREATE TABLE tbl_Message_Sent (
    ID              INTEGER PRIMARY KEY AUTOINCREMENT,
    ID1             INTEGER,    -- ID of the sender in tbl_User
    S_Date          TEXT,
    S_Time          TEXT,
    Girande         TEXT,       -- recipient's U_Name
    Frestande       TEXT,       -- sender's U_Name; NULL for a draft
    Matn            TEXT,
    Draft           BOOLEAN DEFAULT 0
);

-- The recipient's copy of each message.
CREATE TABLE tbl_Message_Receive (
    ID              INTEGER PRIMARY KEY AUTOINCREMENT,
    ID1             INTEGER,    -- ID of the recipient in tbl_User
    R_Date          TEXT,
    R_Time          TEXT,
    Frestande       TEXT,
    Girande         TEXT,
    Matn            TEXT,
    M_State         INTEGER DEFAULT 0   -- 0 not yet shown, 1 its pop-up was shown
);

-- The folders of the message centre select by user and draft flag; the
-- unread-message poll selects by user and M_State every five seconds.
CREATE INDEX idx_Message_Sent_ID1 ON tbl_Message_Sent (ID1, Draft);
CREATE INDEX idx_Message_Receive_ID1 ON tbl_Message_Receive (ID1, M_State);

-- One row for every fax sent.
CREATE TABLE tbl_Fax (
    ID              INTEGER PRIMARY KEY AUTOINCREMENT,
    F_Date          TEXT,
    F_Time          TEXT,
    Girande         TEXT,       -- recipient's name as typed (not a user)
    Fax_No          TEXT,
    F_Matn          TEXT,       -- plain text of the page
    F_Sent          INTEGER     -- 1 handed to the fax service, 0 not; null in rows of older files
);

-- Calendar and prayer times ------------------------------------------------

-- Yearly occasions on fixed Shamsi dates, one row per date.
CREATE TABLE tbl_Shamsi (
    Date            TEXT,       -- "mm/dd"
    Des             TEXT
);

-- Cities for the prayer times.
CREATE TABLE tbl_City_Oghat (
    City            TEXT,
    Tol             REAL,       -- longitude in degrees, east positive
    Arz             REAL        -- latitude in degrees, north positive
);

-- Directory of useful numbers (read only) --------------------------------------
-- The grids show the plain fields; searches compare and sort by the S_ fields.

CREATE TABLE tbl_Need (         -- emergency and public-service numbers
    Name            TEXT,
    Code            TEXT,
    S_Name          TEXT,
    S_Code          TEXT
);

CREATE TABLE tbl_City (         -- dialling codes of cities by province
    Ostan           TEXT,
    Shahr           TEXT,
    Code            TEXT,
    S_Ostan         TEXT,
    S_Shahr         TEXT,
    S_Code          TEXT
);

CREATE TABLE tbl_Country (      -- country calling codes
    Name            TEXT,
    Code            TEXT,
    S_Name          TEXT,
    S_Code          TEXT
);

CREATE TABLE tbl_Payamak (      -- SMS service numbers
    Name            TEXT,
    Code            TEXT,
    S_Name          TEXT,
    S_Code          TEXT
);
