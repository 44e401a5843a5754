-- Players of the register for the printout tests; one statement per line. Year of the tests: 2017.
-- D-Junioren 2017 are born 2005 and 2006.
INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, SpielBerPflicht, SpielBerFreund, Aktiv, Strasse, PLZ, Ort, Telefon1, Telefon2, TelMobil, Telefax, EMail, Geschlecht, Bemerkung) VALUES ('1001', 'Adler', 'Anna', '2005-03-01', '2015-08-01', '2015-07-15', 1, 'Amselweg 1', '70173', 'Stuttgart', '0711 1111', '0711 1112', '0170 1113', '0711 1114', 'anna.adler@example.org', 0, 'Torwart');
INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, SpielBerPflicht, SpielBerFreund, Aktiv, Strasse, PLZ, Ort, Telefon1, EMail, Geschlecht) VALUES ('1002', 'Ziegler', 'Clara', '2005-06-15', '2016-01-10', NULL, 1, 'Zollstraße 9', '70176', 'Stuttgart', '0711 2221', 'clara@example.org', 0);
INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Aktiv, Strasse, PLZ, Ort, Telefon1, EMail, Geschlecht) VALUES ('1003', 'Özdemir', 'Elif', '2006-05-05', 1, 'Ölgasse 3', '70180', 'Stuttgart', '0711 3331', 'elif@example.org', 0);
INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Aktiv, Strasse, PLZ, Ort, TelMobil, Geschlecht) VALUES ('1004', 'zander', 'Zoe', '2005-01-01', 1, 'Zeppelinweg 4', '70190', 'Stuttgart', '0171 4441', 0);
INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Aktiv, Strasse, PLZ, Ort, Geschlecht) VALUES ('1005', 'Berger', 'Bea', '2006-12-31', 1, 'Birkenallee 5', '70197', 'Stuttgart', 0);
INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Aktiv, Strasse, PLZ, Ort, Geschlecht) VALUES ('2001', 'Cramer', 'Carl', '2005-04-04', 1, 'Chausseestraße 6', '70199', 'Stuttgart', 1);
INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Aktiv, Geschlecht) VALUES ('2002', 'Dorn', 'Dana', '2005-09-09', 0, 0);
INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Aktiv, Geschlecht) VALUES ('2003', 'Engel', 'Eva', '2004-12-31', 1, 0);
INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Aktiv, Geschlecht) VALUES ('2004', 'Fuchs', 'Fiona', '2007-01-01', 1, 0);
INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Aktiv, Geschlecht) VALUES ('2005', 'Gast', 'Gina', NULL, 1, 0);
INSERT INTO Spieler (Passnummer, Name, Vorname, GebDat, Aktiv, Geschlecht) VALUES ('3001', 'Huber', 'Hans', '1980-02-02', 0, 1);
