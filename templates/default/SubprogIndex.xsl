<?xml version="1.0" encoding="utf-8"?>
<!-- Procedures, functions, methods, operators and module blocks, by name. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="common.xsl"/>
  <xsl:variable name="ext">{#Extension}</xsl:variable>

  <xsl:template match="/">
    <xsl:call-template name="page">
      <xsl:with-param name="title" select="'Routines'"/>
      <xsl:with-param name="current" select="'SubprogIndex'"/>
      <xsl:with-param name="body">
        <h1>Routines</h1>
        <xsl:value-of select="$nl"/>
        <xsl:call-template name="az-index">
          <xsl:with-param name="items" select="/Items/Item[@kind = 'Procedure' or @kind = 'Function' or @kind = 'Constructor' or @kind = 'Destructor' or @kind = '' or @kind = 'Main Block' or @kind = 'Initialization' or @kind = 'Finalization'][Name or not(TypeID)]"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

</xsl:stylesheet>
