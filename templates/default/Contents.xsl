<?xml version="1.0" encoding="utf-8"?>
<!-- Contents: every module with the types, routines, constants and variables it declares. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="common.xsl"/>
  <xsl:variable name="ext">{#Extension}</xsl:variable>
  <xsl:key name="mod" match="/Items/Item" use="@modid"/>

  <xsl:template match="/">
    <xsl:call-template name="page">
      <xsl:with-param name="title" select="'Contents'"/>
      <xsl:with-param name="current" select="'Contents'"/>
      <xsl:with-param name="body">
        <h1>Contents</h1>
        <xsl:value-of select="$nl"/>
        <xsl:for-each select="/Items/Item[@kind = 'Module']">
          <xsl:sort select="translate(Name, 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')"/>
          <h2><xsl:call-template name="link"/></h2>
          <xsl:value-of select="$nl"/>
          <xsl:variable name="top" select="key('mod', @id)[@kind != 'Module' and not(ClaScope) and not(SubProgOwnerID) and not(OwnerTypeID) and not(OwnerTypeName) and (Name or not(TypeID))]"/>
          <xsl:choose>
            <xsl:when test="$top">
              <ul class="plain columns">
                <xsl:value-of select="$nl"/>
                <xsl:for-each select="$top">
                  <xsl:sort select="translate(Name, 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')"/>
                  <li>
                    <xsl:call-template name="link"/>
                    <xsl:text> </xsl:text><span class="where"><xsl:call-template name="kind-text"/></span>
                  </li>
                  <xsl:value-of select="$nl"/>
                </xsl:for-each>
              </ul>
              <xsl:value-of select="$nl"/>
            </xsl:when>
            <xsl:otherwise><p class="muted">No declarations documented.</p><xsl:value-of select="$nl"/></xsl:otherwise>
          </xsl:choose>
        </xsl:for-each>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

</xsl:stylesheet>
