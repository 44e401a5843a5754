-- Players of a youth department in 2017: classes D (2005/2006), C, E and seniors, names with umlauts.
INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Geschlecht, Aktiv, Status, Altersklasse) VALUES ('ab123', 'Abel', 'Anna', '2006-05-01', 0, 1, 'Amateur', 'D - Junioren');
INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Geschlecht, Aktiv, Status, Altersklasse) VALUES ('MU-200', 'Müller', 'Jonas', '2005-12-31', 1, 1, 'Amateur', 'D - Junioren');
INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Geschlecht, Aktiv, Status, Altersklasse) VALUES ('MU-300', 'Mustermann', 'Max', '2005-01-01', 1, 0, 'Amateur', 'D - Junioren');
INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Geschlecht, Aktiv, Status, Altersklasse) VALUES ('ME-400', 'Meier', 'Paul', '2004-06-30', 1, 1, 'Amateur', 'C - Junioren');
INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Geschlecht, Aktiv, Status, Altersklasse) VALUES ('OE-500', 'Özdemir', 'Can', '2007-02-02', 1, 1, 'Amateur', 'E - Junioren');
INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Geschlecht, Aktiv, Status, Altersklasse) VALUES ('OH-600', 'ohm', 'Lena', '1990-01-01', 0, 1, 'Vertragsspieler', 'Senioren');
INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Geschlecht, Aktiv, Status, Altersklasse) VALUES ('ZA-700', 'Zander', 'Tim', NULL, 1, 1, 'Amateur', 'F - Junioren');
