<?xml version="1.0" encoding="utf-8"?>
<!-- The index opened after a build: everything that has a page of its own, by name (the routine of a
     procedural type, which has no name, is reached from its callers). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="common.xsl"/>
  <xsl:variable name="ext">{#Extension}</xsl:variable>

  <xsl:template match="/">
    <xsl:call-template name="page">
      <xsl:with-param name="title" select="'Index'"/>
      <xsl:with-param name="current" select="'Index'"/>
      <xsl:with-param name="body">
        <h1>Index</h1>
        <xsl:value-of select="$nl"/>
        <p class="lead">
          <xsl:value-of select="$project"/>
          <xsl:if test="$general/Description != ''"><xsl:value-of select="concat(': ', $general/Description)"/></xsl:if>
          <xsl:text>. Every module, type and routine with a page of its own, by name; the </xsl:text>
          <a href="Home{$dot}">home page</a>
          <xsl:text> gives an overview.</xsl:text>
        </p>
        <xsl:value-of select="$nl"/>
        <xsl:call-template name="az-index">
          <xsl:with-param name="items" select="/Items/Item[@link = '1' and (Name or not(TypeID))]"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

</xsl:stylesheet>
