<?xml version="1.0" encoding="utf-8"?>
<!-- Every documented declaration, by name, with its kind and module. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="common.xsl"/>
  <xsl:variable name="ext">{#Extension}</xsl:variable>

  <xsl:template match="/">
    <xsl:call-template name="page">
      <xsl:with-param name="title" select="'Identifiers'"/>
      <xsl:with-param name="current" select="'IdentifierIndex'"/>
      <xsl:with-param name="body">
        <h1>Identifiers</h1>
        <xsl:value-of select="$nl"/>
        <xsl:call-template name="az-index">
          <xsl:with-param name="items" select="/Items/Item[Name or not(TypeID)]"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

</xsl:stylesheet>
