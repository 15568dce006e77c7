-- The sample records a new installation offers to fetch (the configuration window asks once
-- the log is nearly empty): two dives of the diver "Dive Log" and the site they were made at.
-- Loaded when the kit's database is made; rows of the same diver already there stay.
USE `zaf`;
INSERT INTO `Divers` (DiverName, Email, City, Country, OwnerName, OwnerEmail, Format, CopyOnServer, Shared,
                      LastModified)
SELECT 'Dive Log', 'sample@zafaro.example', 'Kralendijk', 'Bonaire', 'Dive Log', 'sample@zafaro.example', 1, 0, 1,
       '2024-01-01 12:00:00'
FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM `Divers` WHERE OwnerName = 'Dive Log');
INSERT INTO `DiveSite` (DiveSite, Location, DiveType, Rating, OwnerName, OwnerEmail, Comments, CopyOnServer,
                        LastModified, Shared, Longitude, Latitude)
SELECT '1000 Steps', 'Bonaire', 'Shore', 5, 'Dive Log', 'sample@zafaro.example',
       'A long stair down to the reef, the wall starts at 10 meters.', 0, '2024-01-01 12:00:00', 1,
       '-68.2853', '12.2176'
FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM `DiveSite` WHERE OwnerName = 'Dive Log');
INSERT INTO `DiveLog` (DiverName, DiveNumber, StartTime, EndTime, Location, DiveSite, OwnerName, OwnerEmail,
                       DiveType, DiveBuddy1, BottomTime, MaximumDepth, AverageDepth, Visibility,
                       TemperatureWaterMin, Comments, Rating, CopyOnServer, Shared, Mitt, LastModified)
SELECT * FROM (
  SELECT 'Dive Log' AS diver, 1 AS number, '2024-01-05 09:30:00' AS start, '2024-01-05 10:22:00' AS end,
         'Bonaire' AS location, '1000 Steps' AS site, 'Dive Log' AS owner, 'sample@zafaro.example' AS email,
         'Shore' AS type, 'Sam' AS buddy, 52 AS bottom, 18.5 AS deepest, 11.2 AS average, 30 AS visibility,
         27 AS water, 'Turtles at the wall.' AS comments, 5 AS rating, 0 AS sent, 1 AS shared, 0 AS mitt,
         '2024-01-06 08:00:00' AS stamp
  UNION ALL
  SELECT 'Dive Log', 2, '2024-01-05 13:15:00', '2024-01-05 14:02:00', 'Bonaire', '1000 Steps', 'Dive Log',
         'sample@zafaro.example', 'Shore', 'Sam', 47, 12.0, 8.4, 30, 27, 'Eagle ray in the shallows.', 4, 0, 1, 0,
         '2024-01-06 08:00:00'
) AS sample
WHERE NOT EXISTS (SELECT 1 FROM `DiveLog` WHERE DiverName = 'Dive Log');
