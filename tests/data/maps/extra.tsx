<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="extra" tilewidth="32" tileheight="32" tilecount="2" columns="2">
 <image source="tiles.png" width="128" height="32"/>
 <tile id="1"><properties><property name="kind" value="rock"/></properties></tile>
</tileset>
