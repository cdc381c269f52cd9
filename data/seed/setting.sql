-- The settings row of a new installation.
-- Runs after schema/setting.sql, as one script in one transaction.
-- Ogat_City is the exact City text of the Tehran row of tbl_City_Oghat.

INSERT INTO tbl_Setting (
    Color_Theme, Ogat_City, Monasebat_View,
    Auto_Lock, Time_Lock, Auto_Start, Elame_Azan,
    R_Network, Server_Path, R_Header, R_Foter,
    C_FName, C_LName, C_Full, C_Company, C_Group, C_Sex,
    C_H_Tel, C_H_Tel1, C_W_Tel, C_W_Tel1, C_Mobile, C_Mobile1,
    C_FName_W, C_LName_W, C_Full_W, C_Company_W, C_Group_W, C_Sex_W,
    C_H_Tel_W, C_H_Tel1_W, C_W_Tel_W, C_W_Tel1_W, C_Mobile_W, C_Mobile1_W,
    Sort_ID
) VALUES (
    8421376, 'تهران', 1,            -- teal &H00808000, Tehran, occasions shown
    0, 1, 0, 1,                     -- no automatic lock (1 minute when turned on), no autostart, prayer announcement box on
    0, '', '', '',                  -- local contacts file, no report header or footer
    1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1,
    1500, 1900, 2700, 2200, 1500, 900,
    2550, 2550, 2550, 2550, 2550, 2550,   -- the phone columns hold "+98 (21) 8877 1234"
    0                               -- contacts in the order the table returns them
);
